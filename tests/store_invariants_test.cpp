// The store check of the test support: a store that actions made holds; each rule broken on purpose
// in the object's records (with the DLL's own definitions of them) is found and named.
#include "support/store_invariants.h"
#include "support/bitmap_files.h"
#include "support/menu_checks.h"
#include "support/test_host.h"

#include "contract/run_data.h"
#include "store/stored_menu.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>

namespace tarnwick::test {
namespace {

using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::SizeIs;

// A store is built through actions and the StoreInvariants checker is run on it, first as it
// stands and then with one record damaged at a time. The checker learns which menus the object
// made from the spy's record, so that record must be taken before broken is asked; hold is given
// the spy along with the object. Damage is done directly in the run data, and each change comes
// with a function that undoes it.
class StoreInvariantsTest : public HostTest {
  protected:
    // The order fixes the indexes used below: storedMenus holds File at 0, the long-named bar at 1
    // and System, the window's menu, at 2. The bank gets one bitmap at index 0.
    void SetUp() override {
        HostTest::SetUp();
        obj.act("Create Popup Menu", "File");
        obj.act("Add Submenu", 1, "Recent", "Recent", "File", "", -1, 1);
        obj.act("Create Menu Bar", "A name long enough to be held outside the string");
        obj.act("Load Window Menu", "System");
        obj.act("Add to Bank", files.bmp("bank.bmp"), 0);
    }
    // Gives the live records themselves, so writes through it change the object. It must not be
    // used once the object has been destroyed.
    RunData& rd() { return *static_cast<RunData*>(obj.runData()); }

    BitmapFiles files{"tarnwick-store-invariants"};
    host::HostedObject obj;
    StoreInvariants store;
};

TEST_F(StoreInvariantsTest, AStoreThatActionsMadeHolds) {
    EXPECT_TRUE(store.hold(obj, spy));
    obj.act("Delete Menu", "File", 0);
    // Making File again checks that a name can return after its record was deleted.
    obj.act("Create Popup Menu", "File");
    EXPECT_TRUE(store.hold(obj, spy));
    obj.act("Delete All Menus", 0);
    EXPECT_TRUE(store.hold(obj, spy));
    obj.destroy();
    EXPECT_THAT(store.broken(obj), IsEmpty()) << "an ended object has no store";
}

// Only the DLL's calls are seen: a menu the test makes itself is not the object's.
TEST_F(StoreInvariantsTest, MenusAreLearntFromTheSpyAlone) {
    // Until the record is taken, the checker knows no menu at all.
    store.take(spy);
    EXPECT_TRUE(store.made(lastMade(spy, "CreateMenu")));
    HMENU own = CreatePopupMenu();
    EXPECT_FALSE(store.made(own));
    DestroyMenu(own);
}

TEST_F(StoreInvariantsTest, EachBrokenRuleIsNamed) {
    // The broken call below gets no spy, so the object's menus have to be learnt here or they
    // would count as foreign too.
    store.take(spy);
    // A valid menu, so the row that uses it breaks the rule about who made it and not one about
    // dead handles.
    HMENU foreign = CreatePopupMenu();
    // Kept as a number: the compiler rightly refuses to let a freed pointer be used. Freed right
    // before the check, since any allocation in between may take the block again.
    const auto freedName = [] {
        std::string* name = new std::string("Freed");
        const volatile uintptr_t address = reinterpret_cast<uintptr_t>(name);
        delete name;
        return uintptr_t{address};
    };

    // Each row breaks one rule and gives back what it changed.
    struct Row {
        const char* rule;
        // Makes the change and returns its undo. The undo keeps a reference to the run data, so it
        // must run while the object lives.
        std::function<std::function<void()>(RunData&)> breakIt;
        const char* named;
    };
    const Row rows[] = {
        {"empty stored name",
         [](RunData& r) {
             std::string kept = std::move((*r.storedMenus)[0].name);
             (*r.storedMenus)[0].name.clear();
             return [&r, kept] { (*r.storedMenus)[0].name = kept; };
         },
         "storedMenus[0] \"\" has an empty name"},
        {"two stored records of one name",
         [](RunData& r) {
             const std::string kept = (*r.storedMenus)[2].name;
             (*r.storedMenus)[2].name = "File";
             return [&r, kept] { (*r.storedMenus)[2].name = kept; };
         },
         "storedMenus[2] \"File\" has the name of storedMenus[0]"},
        {"owned menu the object did not make",
         [foreign](RunData& r) {
             HMENU kept = (*r.ownedMenus)[0].menu;
             (*r.ownedMenus)[0].menu = foreign;
             return [&r, kept] { (*r.ownedMenus)[0].menu = kept; };
         },
         "which the object did not make"},
        {"a window menu in ownedMenus",
         [](RunData& r) {
             // Index 2 of storedMenus is the window's own menu, which the object only loaded and
             // does not own.
             HMENU kept = (*r.ownedMenus)[1].menu;
             (*r.ownedMenus)[1].menu = (*r.storedMenus)[2].menu;
             return [&r, kept] { (*r.ownedMenus)[1].menu = kept; };
         },
         "ownedMenus[1]"},
        {"last-event name freed",
         [freedName](RunData& r) {
             // Only the pointer is swapped. The real string stays allocated and is put back for
             // the object to use.
             std::string* kept = r.lastRolloverMenu;
             r.lastRolloverMenu = reinterpret_cast<std::string*>(freedName());
             return [&r, kept] { r.lastRolloverMenu = kept; };
         },
         "lastRolloverMenu is missing or freed"},
        {"bank bitmap released",
         [](RunData& r) {
             const HBITMAP kept = (*r.iconBank)[0];
             HBITMAP released = CreateBitmap(1, 1, 1, 1, nullptr);
             DeleteObject(released);
             (*r.iconBank)[0] = released;
             return [&r, kept] { (*r.iconBank)[0] = kept; };
         },
         "iconBank[0] is no bitmap"},
        {"two records of one serial",
         [](RunData& r) {
             const uint32_t kept = (*r.storedMenus)[1].serial;
             (*r.storedMenus)[1].serial = (*r.storedMenus)[0].serial;
             return [&r, kept] { (*r.storedMenus)[1].serial = kept; };
         },
         "not a serial of its own"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.rule);
        const std::function<void()> restore = row.breakIt(rd());
        const std::vector<std::string> broken = store.broken(obj);
        // Restoring comes before the assertions: a failing ASSERT leaves the test at once, and the
        // object would then be torn down with a freed name or a foreign menu in its records.
        restore();
        // Exactly one message is wanted, so one broken rule must not set off complaints about
        // others.
        ASSERT_THAT(broken, SizeIs(1));
        EXPECT_THAT(broken[0], HasSubstr(row.named));
        // Shows that the undo worked, so the next row starts from a store that holds.
        EXPECT_TRUE(store.hold(obj, spy)) << "restored";
    }
    DestroyMenu(foreign);
}

}  // namespace
}  // namespace tarnwick::test
