// Creating and deleting stored menus, and what the object's end destroys.
#include "support/menu_checks.h"
#include "support/test_host.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tarnwick::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Tests about a single object use obj; the table-driven ones make a new HostedObject for each row,
// so that a row starts with an empty store and without the reports of the row before.
class MenusTest : public HostTest {
  protected:
    int32_t storedCount() { return obj.exprInt("TotalStoredMenus("); }
    std::string storedAt(int index) { return obj.exprText("StoredMenuAt$(", index); }

    // The handles the object's end passed to DestroyMenu, in order.
    std::vector<HMENU> destroyedAtTheEnd() {
        // Calls recorded so far are dropped first; otherwise a DestroyMenu made by an earlier
        // action would be listed as one made by the object's end.
        spy.clear();
        obj.destroy();
        std::vector<HMENU> handles;
        for (const host::CallRecord& call : spy.calls("DestroyMenu")) {
            handles.push_back(call.argAs<HMENU>(0));
        }
        return handles;
    }

    host::HostedObject obj;
};

// The stale error must not be taken for a failure of the creation. The action therefore zeroes the
// last error before CreatePopupMenu and reads it only after SetMenuInfo; without the zeroing, the
// leftover code would be reported although both calls worked.
TEST_F(MenusTest, CreatePopupMenuClearsTheErrorThenMakesANotifyByPositionPopup) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);  // an unrelated failure of the host just before
    obj.act("Create Popup Menu", "File");

    // DestroyMenu is among the watched names only so that its absence from the expected list is
    // checked too.
    EXPECT_THAT(callsAmong(spy, {"SetLastError", "CreatePopupMenu", "SetMenuInfo", "GetLastError", "DestroyMenu"}),
                ElementsAre("SetLastError", "CreatePopupMenu", "SetMenuInfo", "GetLastError"));
    EXPECT_EQ(spy.calls("SetLastError").at(0).arg(0), 0u);
    const HMENU menu = lastMade(spy);
    const host::CallRecord setInfo = spy.calls("SetMenuInfo").at(0);
    EXPECT_EQ(setInfo.argAs<HMENU>(0), menu);
    ASSERT_TRUE(setInfo.menuInfo);
    // MENUINFO has seven fields of 4 bytes each in a 32-bit process, which makes 28. The fields
    // that MIM_STYLE does not select are expected to be zero, not left over from the stack.
    EXPECT_EQ(setInfo.menuInfo->cbSize, 28u);
    EXPECT_EQ(setInfo.menuInfo->fMask, static_cast<DWORD>(MIM_STYLE));
    EXPECT_EQ(setInfo.menuInfo->dwStyle, static_cast<DWORD>(MNS_NOTIFYBYPOS));
    EXPECT_EQ(setInfo.menuInfo->cyMax, 0u);
    EXPECT_EQ(setInfo.menuInfo->hbrBack, nullptr);
    EXPECT_EQ(setInfo.menuInfo->dwContextHelpID, 0u);
    EXPECT_EQ(setInfo.menuInfo->dwMenuData, 0u);

    // The recorded arguments show what was asked for; reading the menu back shows that Windows
    // took the style.
    MENUINFO real{};
    real.cbSize = sizeof real;
    real.fMask = MIM_STYLE;
    ASSERT_TRUE(GetMenuInfo(menu, &real));
    EXPECT_TRUE(real.dwStyle & MNS_NOTIFYBYPOS);
    EXPECT_TRUE(obj.cond("Menu is Popup", "File"));
    EXPECT_EQ(storedCount(), 1);
    EXPECT_THAT(obj.triggers(), IsEmpty());
}

TEST_F(MenusTest, CreateMenuBarMakesABarWithoutStyle) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    obj.act("Create Menu Bar", "Bar");

    // SetMenuInfo is watched here as well, so a bar that was given the notify-by-position style
    // would fail this list.
    EXPECT_THAT(callsAmong(spy, {"SetLastError", "CreateMenu", "SetMenuInfo", "GetLastError", "DestroyMenu"}),
                ElementsAre("SetLastError", "CreateMenu", "GetLastError"));
    EXPECT_EQ(spy.calls("SetLastError").at(0).arg(0), 0u);
    EXPECT_TRUE(IsMenu(lastMade(spy, "CreateMenu")));
    EXPECT_TRUE(obj.cond("Menu Exists", "Bar"));
    EXPECT_FALSE(obj.cond("Menu is Popup", "Bar"));
    EXPECT_THAT(obj.triggers(), IsEmpty());
}

// Popup menus and menu bars share one namespace of whole, case-sensitive names.
TEST_F(MenusTest, NewNamesAreCheckedAgainstEveryStoredMenu) {
    struct Row {
        const char* action;
        const char* name;
        std::vector<int32_t> errors;
        // This count includes the popup "Main" that each row starts with: a refused name leaves 1,
        // an accepted one gives 2.
        int storedAfter;
    };
    const Row rows[] = {
        {"Create Popup Menu", "Main", {183}, 1}, {"Create Menu Bar", "Main", {183}, 1},
        {"Create Popup Menu", "main", {}, 2},    {"Create Menu Bar", "Main ", {}, 2},
        {"Create Popup Menu", "", {13}, 1},      {"Create Menu Bar", "", {13}, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.action) + " \"" + row.name + "\"");
        host::HostedObject object;
        object.act("Create Popup Menu", "Main");
        // The creation of "Main" is forgotten here, so the count below covers only the action
        // under test.
        spy.clear();
        object.act(row.action, row.name);
        EXPECT_EQ(reportedErrors(object), row.errors);
        EXPECT_EQ(object.exprInt("TotalStoredMenus("), row.storedAfter);
        // Both creating calls are added up because a row may use either action. A refused name has
        // to be noticed before Windows makes a menu, so the sum is 0 for it.
        const size_t made = spy.count("CreatePopupMenu") + spy.count("CreateMenu");
        EXPECT_EQ(made, row.errors.empty() ? 1u : 0u);
    }
}

// The spy makes each judged call fail; the menu that was made is destroyed and nothing is stored.
TEST_F(MenusTest, AFailedCreationReportsTheCodeAndStoresNothing) {
    struct Row {
        const char* action;
        const char* failing;
        DWORD code;
        const char* made;  // the creation whose handle must not outlive the failure
    };
    const Row rows[] = {
        {"Create Popup Menu", "CreatePopupMenu", ERROR_NOT_ENOUGH_MEMORY, nullptr},
        {"Create Popup Menu", "SetMenuInfo", ERROR_INVALID_PARAMETER, "CreatePopupMenu"},
        {"Create Menu Bar", "CreateMenu", ERROR_NOT_ENOUGH_MEMORY, nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.action) + ", " + row.failing + " fails");
        host::HostedObject object;
        spy.clear();
        // The arguments are the call's name, which of its calls fails (the first), the result it
        // then gives, and the last error it leaves.
        spy.failCall(row.failing, 1, 0, row.code);
        object.act(row.action, "Main");
        EXPECT_THAT(reportedErrors(object), ElementsAre(static_cast<int32_t>(row.code)));
        EXPECT_EQ(object.exprInt("TotalStoredMenus("), 0);
        if (row.made) {
            const HMENU menu = lastMade(spy, row.made);
            // Both checks are needed: the handle is dead, and it was one DestroyMenu on this very
            // handle that ended it.
            EXPECT_FALSE(IsMenu(menu));
            ASSERT_EQ(spy.count("DestroyMenu"), 1u);
            EXPECT_EQ(spy.calls("DestroyMenu")[0].argAs<HMENU>(0), menu);
        } else {
            EXPECT_EQ(spy.count("SetMenuInfo"), 0u);  // nothing to give a style to
            EXPECT_EQ(spy.count("DestroyMenu"), 0u);
        }
    }
}

// "Delete in Memory?" does not matter to Delete Menu: the menu is destroyed and forgotten by both
// sequences, so the object's end does not destroy it again.
TEST_F(MenusTest, DeleteMenuDestroysTheMenuWhateverTheMode) {
    for (int mode : {0, 1, 2, -1}) {
        SCOPED_TRACE("Delete in Memory " + std::to_string(mode));
        host::HostedObject object;
        const HMENU main = makePopup(object, spy, "Main");
        const HMENU other = makeMenuBar(object, spy, "Other");
        object.act("Delete Menu", "Main", mode);
        // The deleted menu is gone in Windows and in the store, and the other one has moved up to
        // index 0.
        EXPECT_FALSE(IsMenu(main));
        EXPECT_EQ(object.exprInt("TotalStoredMenus("), 1);
        EXPECT_EQ(object.exprText("StoredMenuAt$(", 0), "Other");
        EXPECT_THAT(object.triggers(), IsEmpty());
        // After this, the only DestroyMenu left to see is the one for "Other"; a second one for
        // "Main" would mean that the object still held its handle.
        spy.clear();
        object.destroy();
        ASSERT_EQ(spy.count("DestroyMenu"), 1u);
        EXPECT_EQ(spy.calls("DestroyMenu")[0].argAs<HMENU>(0), other);
    }
}

TEST_F(MenusTest, DeleteMenuOfAnUnknownNameReportsNotFound) {
    makePopup(obj, spy, "Main");
    spy.clear();
    // Names must match in case and to the last blank, so both calls miss "Main" and each adds its
    // own report.
    obj.act("Delete Menu", "main", 0);
    obj.act("Delete Menu", "Main ", 0);
    EXPECT_THAT(reportedErrors(obj), ElementsAre(2, 2));
    EXPECT_EQ(spy.count("DestroyMenu"), 0u);
    EXPECT_EQ(storedCount(), 1);
}

TEST_F(MenusTest, AFailingDestroyMenuIsReportedAndTheRecordStillGoes) {
    const HMENU main = makePopup(obj, spy, "Main");
    spy.failCall("DestroyMenu", 1, FALSE, ERROR_INVALID_MENU_HANDLE);
    obj.act("Delete Menu", "Main", 0);
    EXPECT_THAT(reportedErrors(obj), ElementsAre(ERROR_INVALID_MENU_HANDLE));
    EXPECT_EQ(storedCount(), 0);
    // The record is dropped even though the destroying failed, so the end does not try this handle
    // a second time.
    EXPECT_THAT(destroyedAtTheEnd(), IsEmpty());
    DestroyMenu(main);  // the injected failure left it alive
}

// Modes 0 and 1 destroy here alike: every stored menu was created by the object.
TEST_F(MenusTest, DeleteAllMenusDestroysByModeAndAlwaysEmptiesTheStore) {
    for (int mode : {0, 1, 2, 3, -1}) {
        SCOPED_TRACE("Delete in Memory " + std::to_string(mode));
        host::HostedObject object;
        const HMENU popup = makePopup(object, spy, "Popup");
        const HMENU bar = makeMenuBar(object, spy, "Bar");
        object.act("Delete All Menus", mode);
        // Only mode 2 spares the menus; the unlisted values 3 and -1 act like 0 and 1.
        const bool destroys = mode != 2;
        // IsMenu gives a BOOL, and comparing it with FALSE turns it into a bool that can be
        // matched with destroys.
        EXPECT_EQ(IsMenu(popup) == FALSE, destroys);
        EXPECT_EQ(IsMenu(bar) == FALSE, destroys);
        EXPECT_EQ(object.exprInt("TotalStoredMenus("), 0);
        EXPECT_THAT(object.triggers(), IsEmpty());
        spy.clear();
        object.destroy();
        EXPECT_EQ(spy.count("DestroyMenu"), 0u) << "ownedMenus was emptied";
        EXPECT_EQ(IsMenu(popup) == FALSE, destroys) << "mode 2 only forgets";
        // In mode 2 the menus are still alive and belong to nobody, so the test frees them; in the
        // other modes these calls fail on dead handles without effect.
        DestroyMenu(popup);
        DestroyMenu(bar);
    }
}

TEST_F(MenusTest, DeleteAllMenusOnAnEmptyStoreDoesNothing) {
    obj.act("Delete All Menus", 0);
    obj.act("Delete All Menus", 1);
    EXPECT_EQ(spy.count("DestroyMenu"), 0u);
    EXPECT_THAT(obj.triggers(), IsEmpty());
}

TEST_F(MenusTest, TheFirstFailingDestroyEndsTheDestroying) {
    const HMENU a = makePopup(obj, spy, "A");
    const HMENU b = makePopup(obj, spy, "B");
    const HMENU c = makeMenuBar(obj, spy, "C");
    // The second call fails: A is already destroyed, B survives its own failed call, and C is not
    // tried. One failure gives one report, and the store is emptied all the same.
    spy.failCall("DestroyMenu", 2, FALSE, ERROR_ACCESS_DENIED);
    obj.act("Delete All Menus", 0);
    EXPECT_THAT(reportedErrors(obj), ElementsAre(ERROR_ACCESS_DENIED));
    EXPECT_FALSE(IsMenu(a));
    EXPECT_TRUE(IsMenu(b));
    EXPECT_TRUE(IsMenu(c)) << "left alone after the failure";
    EXPECT_EQ(storedCount(), 0);
    EXPECT_THAT(destroyedAtTheEnd(), IsEmpty());
    DestroyMenu(b);
    DestroyMenu(c);
}

// A menu destroyed behind the store's back is destroyed again at the end, harmlessly and without a
// report.
TEST_F(MenusTest, TheObjectsEndDestroysTheMenusItCreated) {
    const HMENU popup = makePopup(obj, spy, "Popup");
    const HMENU bar = makeMenuBar(obj, spy, "Bar");
    // The object is not told about this, so its list still holds the handle.
    DestroyMenu(popup);
    EXPECT_THAT(destroyedAtTheEnd(), ElementsAre(popup, bar));
    // The first call at the end is the one for the dead popup. It fails with 0, and the bar after
    // it is destroyed nevertheless.
    EXPECT_EQ(spy.calls("DestroyMenu")[0].result, 0u);
    EXPECT_FALSE(IsMenu(bar));
    EXPECT_THAT(obj.triggers(), IsEmpty());
}

// Re-entrancy: "On Error" handlers run inside the reporting action and may change the store.

TEST_F(MenusTest, DeleteMenuRemovesItsOwnRecordAfterAHandlerRemadeTheName) {
    makePopup(obj, spy, "A");
    makePopup(obj, spy, "B");
    HMENU remade = nullptr;
    // The failed DestroyMenu runs this handler while the outer Delete Menu is still at work. The
    // handler deletes the first "A" and makes a new one, which turns the store from A, B into B,
    // A.
    obj.onTrigger(kOnError, {-1}, [&](host::HostedObject& o) {
        o.act("Delete Menu", "A", 0);
        remade = makePopup(o, spy, "A");
    });
    spy.failCall("DestroyMenu", 1, FALSE, ERROR_INVALID_MENU_HANDLE);
    // When the outer action resumes, it must remove only the record it began with, which is gone
    // by now. Removing by the old index 0 would take "B", and removing by name would take the new
    // "A".
    obj.act("Delete Menu", "A", 0);

    EXPECT_THAT(reportedErrors(obj), ElementsAre(ERROR_INVALID_MENU_HANDLE));
    ASSERT_EQ(storedCount(), 2);
    EXPECT_EQ(storedAt(0), "B");
    EXPECT_EQ(storedAt(1), "A");
    EXPECT_TRUE(IsMenu(remade));
    obj.destroy();
    EXPECT_FALSE(IsMenu(remade)) << "the handler's menu stays the object's to destroy";
}

// A menu of the name destroyed behind the store's back and purged leaves its owned record; deleting
// a later menu of that name forgets it too, so the object's end passes no dead handle on.
TEST_F(MenusTest, DeleteMenuForgetsEveryOwnedRecordOfItsName) {
    const HMENU first = makePopup(obj, spy, "A");
    ASSERT_TRUE(DestroyMenu(first));
    obj.act("Remove Menu Bar", 2);  // its purge drops the stored record of the dead menu
    ASSERT_EQ(storedCount(), 0);
    makePopup(obj, spy, "A");
    makePopup(obj, spy, "B");
    obj.act("Delete Menu", "A", 0);

    const std::vector<HMENU> destroyed = destroyedAtTheEnd();
    ASSERT_EQ(destroyed.size(), 1u);
    EXPECT_NE(destroyed[0], first);
}

TEST_F(MenusTest, DeleteAllMenusKeepsTheMenusItsErrorHandlerMakes) {
    const HMENU a = makePopup(obj, spy, "A");
    const HMENU b = makePopup(obj, spy, "B");
    HMENU made = nullptr;
    // The handler adds "N" in the middle of Delete All Menus. Emptying the store after the report
    // would lose it, so the old records have to be out of the store before the handler runs.
    obj.onTrigger(kOnError, {-1}, [&](host::HostedObject& o) { made = makePopup(o, spy, "N"); });
    spy.failCall("DestroyMenu", 1, FALSE, ERROR_ACCESS_DENIED);
    obj.act("Delete All Menus", 0);

    EXPECT_THAT(reportedErrors(obj), ElementsAre(ERROR_ACCESS_DENIED));
    ASSERT_EQ(storedCount(), 1);
    EXPECT_EQ(storedAt(0), "N");
    obj.destroy();
    EXPECT_FALSE(IsMenu(made));
    // The first failure ended the destroying, so A and B are both alive and no longer known to the
    // object.
    DestroyMenu(a);
    DestroyMenu(b);
}

}  // namespace
}  // namespace tarnwick::test
