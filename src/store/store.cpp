#include "store/store.h"

#include "store/disposal.h"
#include "store/errors.h"
#include "store/extension.h"
#include "store/menus_on_screen.h"

#include <algorithm>
#include <utility>

namespace tarnwick {
namespace {

// Reads the counter without advancing it: the caller does that after its append, so an append that
// throws uses up no serial.
StoredMenu newRecord(RunData& rd, const std::string& name, HMENU menu, bool isPopup) {
    StoredMenu record;
    record.name = name;
    record.menu = menu;
    record.isPopup = isPopup;
    record.serial = rd.nextMenuSerial;
    return record;
}

// The first record of storedMenus that `matches`, or null.
template <typename Matches>
StoredMenu* firstStored(RunData& rd, Matches matches) {
    const auto found = std::find_if(rd.storedMenus->begin(), rd.storedMenus->end(), matches);
    return found == rd.storedMenus->end() ? nullptr : &*found;
}

// After records leave storedMenus: the extras' shortcut hook goes with the last enabled menu.
void afterRecordsRemoved() {
    if (kExtension.recordsRemoved) {
        kExtension.recordsRemoved();
    }
}

// A record's serial and menu, copied before a walk whose calls may run the application's events.
struct RecordToDestroy {
    uint32_t serial;
    HMENU menu;
};

std::vector<RecordToDestroy> recordsToDestroy(const StoredMenus& records) {
    std::vector<RecordToDestroy> copied;
    copied.reserve(records.size());
    for (const StoredMenu& record : records) {
        copied.push_back(RecordToDestroy{record.serial, record.menu});
    }
    return copied;
}

bool listed(const StoredMenus& records, uint32_t serial) {
    return std::any_of(records.begin(), records.end(), [serial](const StoredMenu& r) { return r.serial == serial; });
}

// Destroys an owned record's menu, taken off the window first when the window shows it as its bar.
// SetMenu sends the window its messages, and the host's processing of them may run actions: a
// record that the application disposed of meanwhile (Delete Menu) is not destroyed again.
std::optional<int32_t> destroyOwnedRecord(RunData& rd, const RecordToDestroy& record) {
    switch (takeOffWindow(rd, record.menu)) {
        case OffWindow::Refused:
            return failureOfThreadError();  // the code SetMenu's refusal left
        case OffWindow::Waits:
            return std::nullopt;
        case OffWindow::Taken:
            if (!listed(*rd.ownedMenus, record.serial)) {
                return std::nullopt;
            }
            break;
        case OffWindow::NotThere:
            break;
    }
    return dispose(rd, Disposal::Menu, record.menu);
}

// Destroys the menu of each record of the sequence as it was, first to last, until one fails. The
// sequence is walked as a copy, and each record is looked for again before its menu is destroyed:
// the destructions send the window its messages, and an action run meanwhile may change the
// sequence.
template <typename Destroy>
std::optional<int32_t> destroyEach(RunData& rd, StoredMenus* RunData::*sequence, Destroy destroy) {
    for (const RecordToDestroy& record : recordsToDestroy(*(rd.*sequence))) {
        if (!listed(*(rd.*sequence), record.serial) || !stillAMenu(record.menu)) {
            continue;
        }
        if (auto failure = destroy(rd, record)) {
            return failure;
        }
    }
    return std::nullopt;
}

}  // namespace

// The lookup that nearly every routine makes, as a plain loop: through std::find_if GCC compared
// the names with a slower loop (about 1 ns more per stored menu in the benchmarks).
StoredMenu* findStoredMenu(RunData& rd, std::string_view name) {
    for (StoredMenu& stored : *rd.storedMenus) {
        if (namesEqual(stored.name, name)) {
            return &stored;
        }
    }
    return nullptr;
}

StoredMenu* findStoredMenuByHandle(RunData& rd, HMENU menu) {
    return firstStored(rd, [menu](const StoredMenu& stored) { return stored.menu == menu; });
}

StoredMenu* findStoredMenuBySubmenu(RunData& rd, HMENU menu) {
    return firstStored(rd, [menu](const StoredMenu& stored) { return findSubmenuByHandle(stored, menu) != nullptr; });
}

StoredMenu* findStoredMenuBySerial(RunData& rd, uint32_t serial) {
    return firstStored(rd, [serial](const StoredMenu& stored) { return stored.serial == serial; });
}

SubmenuEntry* findSubmenu(StoredMenu& stored, std::string_view name) {
    for (SubmenuEntry& entry : stored.submenus) {
        if (namesEqual(entry.name, name)) {
            return &entry;
        }
    }
    return nullptr;
}

const SubmenuEntry* findSubmenuByHandle(const StoredMenu& stored, HMENU menu) {
    for (const SubmenuEntry& entry : stored.submenus) {
        if (entry.menu == menu) {
            return &entry;
        }
    }
    return nullptr;
}

std::optional<MenuTarget> resolveMenu(RunData& rd, const char* menuName, const char* submenuName) {
    StoredMenu* stored = findStoredMenu(rd, menuName);
    if (!stored) {
        return std::nullopt;
    }
    if (*submenuName == '\0') {
        return MenuTarget{stored, stored->menu};
    }
    SubmenuEntry* entry = findSubmenu(*stored, submenuName);
    if (!entry) {
        return std::nullopt;
    }
    return MenuTarget{stored, entry->menu};
}

bool nameIsFreeOrReport(RunData& rd, std::string_view name) {
    if (findStoredMenu(rd, name)) {
        reportError(rd, kNameTaken);
        return false;
    }
    if (name.empty()) {
        reportError(rd, kEmptyName);
        return false;
    }
    return true;
}

StoreLists newStoreLists() {
    StoreLists lists;
    lists.storedMenus = std::make_unique<StoredMenus>();
    lists.ownedMenus = std::make_unique<StoredMenus>();
    lists.iconBank = std::make_unique<IconBank>();
    lists.gdiObjects = std::make_unique<GdiObjects>();
    return lists;
}

void adoptStoreLists(RunData& rd, StoreLists lists) noexcept {
    rd.storedMenus = lists.storedMenus.release();
    rd.ownedMenus = lists.ownedMenus.release();
    rd.iconBank = lists.iconBank.release();
    rd.gdiObjects = lists.gdiObjects.release();
    rd.nextMenuSerial = 1;
}

void purgeStore(RunData& rd) {
    std::erase_if(*rd.storedMenus,
                  [](const StoredMenu& stored) { return !stillAMenu(stored.menu) || destructionPending(stored.menu); });
    afterRecordsRemoved();
}

void purgeSubmenus(StoredMenu& stored) {
    std::erase_if(stored.submenus,
                  [](const SubmenuEntry& entry) { return !stillAMenu(entry.menu) || destructionPending(entry.menu); });
}

void addSubmenuEntry(StoredMenu& stored, const std::string& name, HMENU menu) {
    stored.submenus.push_back(SubmenuEntry{name, menu});
}

void storeCreatedMenu(RunData& rd,
                      const std::string& name,
                      HMENU menu,
                      bool isPopup,
                      std::vector<SubmenuEntry> submenus) {
    rd.ownedMenus->push_back(newRecord(rd, name, menu, isPopup));
    try {
        storeTakenMenu(rd, name, menu, isPopup, std::move(submenus));
    } catch (...) {
        rd.ownedMenus->pop_back();  // out of memory: neither sequence changes
        throw;
    }
}

void storeTakenMenu(RunData& rd,
                    const std::string& name,
                    HMENU menu,
                    bool isPopup,
                    std::vector<SubmenuEntry> submenus) {
    StoredMenu record = newRecord(rd, name, menu, isPopup);
    record.submenus = std::move(submenus);
    rd.storedMenus->push_back(std::move(record));
    ++rd.nextMenuSerial;
}

void removeStoredMenu(RunData& rd, uint32_t serial) {
    std::erase_if(*rd.storedMenus, [serial](const StoredMenu& stored) { return stored.serial == serial; });
    afterRecordsRemoved();
}

uint32_t nextRecordSerial(const RunData& rd) {
    return rd.nextMenuSerial;
}

void removeRecordsMadeBefore(RunData& rd, uint32_t serial) {
    const auto madeBefore = [serial](const StoredMenu& record) { return record.serial < serial; };
    std::erase_if(*rd.storedMenus, madeBefore);
    std::erase_if(*rd.ownedMenus, madeBefore);
    afterRecordsRemoved();
}

std::optional<uint32_t> ownedSerialOf(const RunData& rd, HMENU menu) {
    const StoredMenus& owned = *rd.ownedMenus;
    const auto found =
        std::find_if(owned.rbegin(), owned.rend(), [menu](const StoredMenu& record) { return record.menu == menu; });
    return found == owned.rend() ? std::nullopt : std::optional(found->serial);
}

void forgetOwnedMenu(RunData& rd, uint32_t serial) {
    std::erase_if(*rd.ownedMenus, [serial](const StoredMenu& owned) { return owned.serial == serial; });
}

void forgetOwnedMenusNamed(RunData& rd, std::string_view name) {
    std::erase_if(*rd.ownedMenus, [name](const StoredMenu& owned) { return namesEqual(owned.name, name); });
}

std::optional<int32_t> destroyEveryStoredMenu(RunData& rd) {
    return destroyEach(rd, &RunData::storedMenus, [](RunData& r, const RecordToDestroy& record) {
        return dispose(r, Disposal::Menu, record.menu);
    });
}

std::optional<int32_t> destroyEveryOwnedMenu(RunData& rd) {
    return destroyEach(rd, &RunData::ownedMenus, destroyOwnedRecord);
}

// One record at a time leaves ownedMenus before its menu goes, so that a menu an action creates
// while a bar leaves the window (the host's processing of SetMenu's messages) goes too, and a menu
// it deletes is not destroyed again.
void releaseStore(RunData& rd) {
    while (!rd.ownedMenus->empty()) {
        const StoredMenu& first = rd.ownedMenus->front();
        const RecordToDestroy record{first.serial, first.menu};
        try {
            destroyOwnedRecord(rd, record);
        } catch (...) {
            // Out of memory while noting a shown menu: it stays alive rather than destroyed under the user.
        }
        forgetOwnedMenu(rd, record.serial);
    }
    delete rd.storedMenus;
    delete rd.ownedMenus;
    delete rd.iconBank;
    rd.storedMenus = nullptr;
    rd.ownedMenus = nullptr;
    rd.iconBank = nullptr;
}

}  // namespace tarnwick
