/*
 * Audits the data an object keeps between routines and returns one line of text for each broken
 * rule. Menu handles are first gathered from the spy's call records into a set, and the audit
 * later checks the owned menus against that set. The audit walks the last-event names, the icon
 * bank, the listed GDI objects, the stored menus and the owned menus. It tests that a block is
 * live before it reads what the block holds, and a damaged table is reported and its entries
 * skipped, so the other tables are still checked.
 */
#include "support/store_invariants.h"

#include "contract/run_data.h"
#include "store/gdi_objects.h"
#include "store/stored_menu.h"

#include <malloc.h>

#include <cstdint>
#include <cstdio>

namespace tarnwick::test {
namespace {

// The DLL and the test program share msvcrt's heap (the DLL imports its malloc, and libstdc++'s
// operator new calls malloc), whose blocks HeapValidate tells from freed ones.
bool liveBlock(const void* block) {
    // The heap handle is fetched once, at the first call, and kept for the process.
    static const HANDLE heap = reinterpret_cast<HANDLE>(_get_heap_handle());
    // The null test must come first: given a null block, HeapValidate checks the whole heap and
    // could answer yes for a pointer that is missing.
    return block != nullptr && HeapValidate(heap, 0, block) != FALSE;
}

std::string handleText(HMENU menu) {
    char text[16];
    std::snprintf(text, sizeof text, "%p", static_cast<void*>(menu));
    return text;
}

// Appends what is wrong to the caller's list and carries on, so one pass can report several
// faults. The bool results tell whether the caller may go on to read the contents.
class Checker {
  public:
    explicit Checker(std::vector<std::string>& broken) : broken_(broken) {}

    void fail(const std::string& what) { broken_.push_back(what); }

    // A text the object owns: its buffer, when not held inside the string itself, is a live block,
    // and the text ends with its terminating zero.
    bool ownText(const std::string& text, const std::string& what) {
        constexpr size_t kInside = 15;  // libstdc++ keeps up to 15 characters inside the string
        if (text.capacity() > kInside && !liveBlock(text.data())) {
            fail(what + ": its text is in freed memory");
            return false;
        }
        // The size is compared with the capacity first, so that the read of the terminating zero
        // stays inside the buffer.
        if (text.size() > text.capacity() || text.data()[text.size()] != '\0') {
            fail(what + ": its text is corrupted");
            return false;
        }
        return true;
    }

    // A sequence the object owns: its element storage, if any, is a live block.
    template <typename T>
    bool ownSequence(const std::vector<T>& sequence, const std::string& what) {
        // A vector that never allocated has capacity 0 and may hold a null pointer, which is no
        // fault.
        if (sequence.capacity() != 0 && !liveBlock(sequence.data())) {
            fail(what + ": its storage is freed");
            return false;
        }
        if (sequence.size() > sequence.capacity()) {
            fail(what + ": its size is corrupted");
            return false;
        }
        return true;
    }

    // A sequence of RunData: the container itself lives on the heap.
    template <typename T>
    bool ownContainer(const std::vector<T>* sequence, const std::string& what) {
        // The vector object itself is tested before it is dereferenced; only then can its element
        // storage be looked at.
        if (!liveBlock(sequence)) {
            fail(what + " is missing or freed");
            return false;
        }
        return ownSequence(*sequence, what);
    }

    // The string object is a heap block of its own, apart from its text, so both are tested. An
    // empty name passes here.
    void lastEventName(const std::string* name, const char* field) {
        if (!liveBlock(name)) {
            fail(std::string(field) + " is missing or freed");
            return;
        }
        ownText(*name, field);
    }

    void record(const StoredMenu& stored, const std::string& what) {
        // A damaged name ends the check of this record, while an empty one is reported and the
        // submenus are still checked.
        if (!ownText(stored.name, what)) {
            return;
        }
        if (stored.name.empty()) {
            fail(what + " has an empty name");
        }
        if (!ownSequence(stored.submenus, what + " submenus")) {
            return;
        }
        for (size_t i = 0; i < stored.submenus.size(); ++i) {
            ownText(stored.submenus[i].name, what + " submenu " + std::to_string(i));
        }
    }

    void ownedRecord(const StoredMenu& owned, const std::string& what) {
        if (ownText(owned.name, what) && owned.name.empty()) {
            fail(what + " has an empty name");
        }
    }

  private:
    // A reference to the caller's list, which must outlive the checker.
    std::vector<std::string>& broken_;
};

}  // namespace

void StoreInvariants::take(const host::CallSpy& spy) {
    for (const host::CallRecord& call : spy.calls()) {
        // A result of 0 means that no menu was created, and an injected result did not come from
        // the real call, so neither adds a handle.
        if ((call.function == "CreatePopupMenu" || call.function == "CreateMenu") && call.result != 0 &&
            !call.injected) {
            made_.insert(reinterpret_cast<HMENU>(static_cast<uintptr_t>(call.result)));
        }
    }
}

std::vector<std::string> StoreInvariants::broken(const host::HostedObject& object) const {
    std::vector<std::string> broken;
    // This must come before runData() is read, because an ended object has no store.
    if (!object.alive()) {
        return broken;
    }
    Checker check(broken);
    const RunData& rd = *static_cast<const RunData*>(object.runData());

    check.lastEventName(rd.lastPopupMenu, "lastPopupMenu");
    check.lastEventName(rd.lastPopupRCMenu, "lastPopupRCMenu");
    check.lastEventName(rd.lastRolloverMenu, "lastRolloverMenu");
    if (check.ownContainer(rd.iconBank, "iconBank")) {
        for (size_t i = 0; i < rd.iconBank->size(); ++i) {
            // GetObjectType gives 0 for a handle that is no longer valid, so a deleted bitmap
            // fails here as well as an object of another kind.
            if (GetObjectType((*rd.iconBank)[i]) != OBJ_BITMAP) {
                check.fail("iconBank[" + std::to_string(i) + "] is no bitmap (released?)");
            }
        }
    }
    if (check.ownContainer(rd.gdiObjects, "gdiObjects")) {
        for (size_t i = 0; i < rd.gdiObjects->size(); ++i) {
            const GdiObject& listed = (*rd.gdiObjects)[i];
            // The result can be ignored, since the lines below read only the entry's handles and
            // not its users.
            check.ownSequence(listed.users, "gdiObjects[" + std::to_string(i) + "] users");
            // A null patternBitmap is allowed; when one is set, it must still be a bitmap.
            if (GetObjectType(listed.handle) == 0 ||
                (listed.patternBitmap && GetObjectType(listed.patternBitmap) != OBJ_BITMAP)) {
                check.fail("gdiObjects[" + std::to_string(i) + "] is listed but released");
            }
        }
    }

    if (check.ownContainer(rd.storedMenus, "storedMenus")) {
        const StoredMenus& stored = *rd.storedMenus;
        std::set<uint32_t> serials;
        for (size_t i = 0; i < stored.size(); ++i) {
            const std::string what = "storedMenus[" + std::to_string(i) + "] \"" + stored[i].name + "\"";
            check.record(stored[i], what);
            // Only earlier entries are compared, so each equal pair is reported once: the same
            // name at 0, 1 and 2 gives three lines, one for entry 1 and two for entry 2.
            for (size_t j = 0; j < i; ++j) {
                if (stored[j].name == stored[i].name) {
                    check.fail(what + " has the name of storedMenus[" + std::to_string(j) + "]");
                }
            }
            // A serial must lie below nextMenuSerial and be new to the set. With nextMenuSerial 5,
            // serials 3, 3 and 5 fail at the second 3, which insert refuses, and at 5, which is
            // not below the limit.
            if (stored[i].serial >= rd.nextMenuSerial || !serials.insert(stored[i].serial).second) {
                check.fail(what + " has serial " + std::to_string(stored[i].serial) + ", not a serial of its own");
            }
        }
    }

    if (check.ownContainer(rd.ownedMenus, "ownedMenus")) {
        const StoredMenus& owned = *rd.ownedMenus;
        for (size_t i = 0; i < owned.size(); ++i) {
            const std::string what = "ownedMenus[" + std::to_string(i) + "] \"" + owned[i].name + "\"";
            check.ownedRecord(owned[i], what);
            // The handle is looked up among those gathered by take, so without an earlier take
            // every owned menu would be reported.
            if (!made(owned[i].menu)) {
                check.fail(what + " holds menu " + handleText(owned[i].menu) + ", which the object did not make");
            }
        }
    }
    return broken;
}

::testing::AssertionResult StoreInvariants::hold(const host::HostedObject& object, const host::CallSpy& spy) {
    // The records are taken in first because broken looks owned menus up in the set they fill.
    take(spy);
    const std::vector<std::string> rules = broken(object);
    if (rules.empty()) {
        return ::testing::AssertionSuccess();
    }
    ::testing::AssertionResult result = ::testing::AssertionFailure();
    result << "the store is inconsistent:";
    for (const std::string& rule : rules) {
        result << "\n  " << rule;
    }
    return result;
}

}  // namespace tarnwick::test
