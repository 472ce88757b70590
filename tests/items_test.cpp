// Adding and deleting items: what lands in the real menus, the structures passed to USER32, the
// redraw after each change, and the failure paths.
#include "support/menu_checks.h"
#include "support/test_host.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

namespace tarnwick::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The stored popup menu M holds the items 100 and 200.
class ItemsTest : public HostTest {
  protected:
    // The base fixture comes first, because the popup is made through the spy. The closing clear
    // drops the calls recorded while M was built, so index 0 in a test's call list is the first
    // call that test causes itself.
    void SetUp() override {
        HostTest::SetUp();
        m = makePopup(obj, spy, "M");
        appendItems(m, {100, 200});
        spy.clear();
    }

    host::HostedObject obj;
    HMENU m = nullptr;
};

// The rows share one M: a row inserts its item, checks it and takes it out again, so the wanted
// positions can assume the menu is back to 100 and 200.
TEST_F(ItemsTest, AddItemInsertsTheAbsoluteIdentifierAndTheComposedText) {
    struct Row {
        int32_t id;
        const char* text;
        const char* accelerator;
        int32_t position;
        int32_t method;
        UINT flags;  // passed to InsertMenuA
        // The absolute value of id, held unsigned: -7 gives 7, and INT_MIN gives 0x80000000, which
        // an int32_t could not hold.
        UINT wantId;
        const char* wantText;
        // Where the item must then be found, counted from 0. Position -1 appends after the two
        // items and gives 2; going before identifier 200 gives 1.
        UINT wantPosition;
    };
    const Row rows[] = {
        {-7, "Open", "Ctrl+O", -1, 1, MF_BYPOSITION, 7, "Open\tCtrl+O", 2},
        {0, "Zero", "", -1, 1, MF_BYPOSITION, 0, "Zero", 2},
        {INT_MIN, "Least", "", -1, 1, MF_BYPOSITION, 0x80000000u, "Least", 2},
        {5, "First", "", 0, 2, MF_BYPOSITION, 5, "First", 0},  // any non-zero method is by position
        {5, "First", "", 0, -1, MF_BYPOSITION, 5, "First", 0},
        {5, "Before 200", "", 200, 0, MF_BYCOMMAND, 5, "Before 200", 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.wantText) + " at " + std::to_string(row.position) + ", method " +
                     std::to_string(row.method));
        spy.clear();
        // The empty string after "M" is the submenu name: left blank, the action works on M
        // itself.
        obj.act("Add Item", row.id, row.text, "M", "", row.position, row.method, row.accelerator);
        ASSERT_THAT(reportedErrors(obj), IsEmpty());
        const host::CallRecord insert = spy.calls("InsertMenuA").at(0);
        EXPECT_EQ(insert.argAs<HMENU>(0), m);
        // The position is handed on unconverted, so -1 reaches USER32 as 0xFFFFFFFF.
        EXPECT_EQ(insert.arg(1), static_cast<uint32_t>(row.position));
        // MF_STRING and MF_BYCOMMAND are both 0, so comparing the whole value also rules out stray
        // flags.
        EXPECT_EQ(insert.arg(2), MF_STRING | row.flags);
        EXPECT_EQ(insert.arg(3), row.wantId);
        EXPECT_EQ(insert.text, row.wantText);
        const MenuItem item = itemAt(m, row.wantPosition);
        EXPECT_EQ(item.id, row.wantId);
        EXPECT_EQ(item.text, row.wantText);
        EXPECT_EQ(GetMenuItemCount(m), 3);
        // Puts M back to two items; without this the next row's count of 3 and its append position
        // of 2 would be wrong.
        DeleteMenu(m, row.wantPosition, MF_BYPOSITION);
    }
}

// Identifiers need not be unique: the second call neither fails nor replaces the first item, so
// the copies stand at positions 2 and 3 after the original two.
TEST_F(ItemsTest, AddItemTwiceGivesTwoItemsWithTheSameText) {
    obj.act("Add Item", 10, "Open", "M", "", -1, 1, "Ctrl+O");
    obj.act("Add Item", 10, "Open", "M", "", -1, 1, "Ctrl+O");
    ASSERT_EQ(GetMenuItemCount(m), 4);
    EXPECT_EQ(itemAt(m, 2).text, "Open\tCtrl+O");
    EXPECT_EQ(itemAt(m, 3).text, "Open\tCtrl+O");
}

TEST_F(ItemsTest, AddSubmenuInsertsAnItemOpeningANewPlainPopup) {
    struct Row {
        int32_t method;
        BOOL byPosition;
    };
    // Only method 1 counts as by position here, so method 2 looks for an identifier, whereas Add
    // Item takes any non-zero method as by position.
    for (const Row& row : {Row{1, TRUE}, Row{0, FALSE}, Row{2, FALSE}}) {
        SCOPED_TRACE("method " + std::to_string(row.method));
        // A new object for each row, so that a "Tools" entry from an earlier row cannot satisfy
        // the Submenu Exists check below.
        host::HostedObject object;
        const HMENU menu = makePopup(object, spy, "Menu");
        appendItems(menu, {100, 200});
        spy.clear();
        // "Tools" is the name the submenu is stored under and "&Tools" the text shown in the menu.
        // Position 1 and identifier 200 mark the same place in a menu of 100 and 200, so the rows
        // share one expected index.
        object.act("Add Submenu", -9, "Tools", "&Tools", "Menu", "", row.byPosition ? 1 : 200, row.method);

        ASSERT_THAT(reportedErrors(object), IsEmpty());
        const HMENU popup = lastMade(spy);
        EXPECT_EQ(spy.count("SetMenuInfo"), 0u) << "the new popup gets no style";
        const host::CallRecord insert = spy.calls("InsertMenuItemA").at(0);
        EXPECT_EQ(insert.arg(2), static_cast<uint32_t>(row.byPosition));
        ASSERT_TRUE(insert.itemInfo);
        EXPECT_EQ(insert.itemInfo->fMask, static_cast<UINT>(MIIM_ID | MIIM_SUBMENU | MIIM_STRING));
        EXPECT_EQ(insert.itemInfo->wID, 9u);
        EXPECT_EQ(insert.itemInfo->hSubMenu, popup);
        EXPECT_EQ(insert.text, "&Tools");
        expectOnlyNamedMembers(*insert.itemInfo);

        const MenuItem item = itemAt(menu, 1);  // position 1 or before identifier 200
        EXPECT_EQ(item.id, 9u);
        EXPECT_EQ(item.submenu, popup);
        EXPECT_EQ(item.text, "&Tools");
        // The lookup goes by the stored name, without the ampersand of the visible text.
        EXPECT_TRUE(object.cond("Submenu Exists", "Menu", "Tools"));
    }
}

// A new popup that cannot be made is reported: no item that opens nothing, no entry without a menu.
TEST_F(ItemsTest, AddSubmenuStopsWhenItsPopupCannotBeMade) {
    spy.failCall("CreatePopupMenu", 1, 0, ERROR_NOT_ENOUGH_MEMORY);
    obj.act("Add Submenu", 7, "Sub", "Sub", "M", "", -1, 1);
    EXPECT_THAT(reportedErrors(obj), ElementsAre(ERROR_NOT_ENOUGH_MEMORY));
    // The counts are unsigned, so a sum of 0 means that neither call was made.
    EXPECT_EQ(spy.count("InsertMenuItemA") + spy.count("DrawMenuBar"), 0u);
    EXPECT_EQ(GetMenuItemCount(m), 2);
    EXPECT_FALSE(obj.cond("Submenu Exists", "M", "Sub"));
}

TEST_F(ItemsTest, AddSeparatorInsertsASeparatorWithItsIdentifier) {
    obj.act("Add Separator", -4, "M", "", 200, 2);  // method 2: before identifier 200
    ASSERT_THAT(reportedErrors(obj), IsEmpty());
    const host::CallRecord insert = spy.calls("InsertMenuItemA").at(0);
    // With method 2 the position argument is an identifier, so 200 is passed as it stands and the
    // separator lands at index 1, between 100 and 200.
    EXPECT_EQ(insert.arg(1), 200u);
    EXPECT_EQ(insert.arg(2), static_cast<uint32_t>(FALSE));
    ASSERT_TRUE(insert.itemInfo);
    EXPECT_EQ(insert.itemInfo->fMask, static_cast<UINT>(MIIM_ID | MIIM_FTYPE));
    EXPECT_EQ(insert.itemInfo->fType, static_cast<UINT>(MFT_SEPARATOR));
    EXPECT_EQ(insert.itemInfo->wID, 4u);
    expectOnlyNamedMembers(*insert.itemInfo);
    const MenuItem item = itemAt(m, 1);
    EXPECT_TRUE(item.type & MFT_SEPARATOR);
    EXPECT_EQ(item.id, 4u);

    // Without this clear, index 0 below would still be the first separator's call.
    spy.clear();
    obj.act("Add Separator", 5, "M", "", 0, 1);
    EXPECT_EQ(spy.calls("InsertMenuItemA").at(0).arg(2), static_cast<uint32_t>(TRUE));
    EXPECT_TRUE(itemAt(m, 0).type & MFT_SEPARATOR);
}

// Style 1 draws a bar beside the break; every other style gives a break without one.
TEST_F(ItemsTest, AddLineBreakInsertsAColumnBreakOfTheStyle) {
    struct Row {
        int32_t style;
        int32_t method;
        UINT flags;
    };
    const Row rows[] = {
        {1, 1, MF_BYPOSITION | MF_MENUBARBREAK}, {0, 1, MF_BYPOSITION | MF_MENUBREAK},
        {2, 3, MF_BYPOSITION | MF_MENUBREAK},    {-1, 1, MF_BYPOSITION | MF_MENUBREAK},
        {1, 0, MF_BYCOMMAND | MF_MENUBARBREAK},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE("style " + std::to_string(row.style) + ", method " + std::to_string(row.method));
        spy.clear();
        // A non-zero method gets position 1 and method 0 gets identifier 200. Both mean index 1,
        // where the checks and the clean-up expect the break.
        obj.act("Add Line Break", -6, "M", "", row.method ? 1 : 200, row.method, row.style);
        ASSERT_THAT(reportedErrors(obj), IsEmpty());
        const host::CallRecord insert = spy.calls("InsertMenuA").at(0);
        EXPECT_EQ(insert.arg(2), row.flags);
        EXPECT_EQ(insert.arg(3), 6u);
        EXPECT_EQ(insert.arg(4), 0u) << "no text";
        const MenuItem item = itemAt(m, 1);
        EXPECT_EQ(item.id, 6u);
        // The MFT_ break constants have the same values as their MF_ namesakes, so the type read
        // back can be compared with the flags passed in once the position flag is masked off.
        EXPECT_EQ(item.type & (MFT_MENUBARBREAK | MFT_MENUBREAK), row.flags & (MF_MENUBARBREAK | MF_MENUBREAK));
        DeleteMenu(m, 1, MF_BYPOSITION);
    }
}

TEST_F(ItemsTest, DeleteItemPassesTheItemUnchanged) {
    struct Row {
        int32_t item;
        int32_t method;
        UINT flags;
        UINT remaining;
    };
    // Any non-zero method is by position, as method 5 shows. Item 0 by position removes 100 and
    // leaves 200; item 1 removes 200 and leaves 100.
    for (const Row& row :
         {Row{200, 0, MF_BYCOMMAND, 100}, Row{0, 1, MF_BYPOSITION, 200}, Row{1, 5, MF_BYPOSITION, 100}}) {
        SCOPED_TRACE("item " + std::to_string(row.item) + ", method " + std::to_string(row.method));
        spy.clear();
        obj.act("Delete Item", row.item, row.method, "M", "");
        ASSERT_THAT(reportedErrors(obj), IsEmpty());
        const host::CallRecord deletion = spy.calls("DeleteMenu").at(0);
        EXPECT_EQ(deletion.arg(1), static_cast<uint32_t>(row.item));
        EXPECT_EQ(deletion.arg(2), row.flags);
        ASSERT_EQ(GetMenuItemCount(m), 1);
        EXPECT_EQ(itemAt(m, 0).id, row.remaining);
        // Removes the survivor and refills M, so the next row again starts from 100 and 200.
        DeleteMenu(m, 0, MF_BYPOSITION);
        appendItems(m, {100, 200});
    }
}

// M holds A, A holds B, B holds C; every one is in M's flat table.
TEST_F(ItemsTest, SubmenusAtAnyDepthAreReachedByTheStoredMenusName) {
    obj.act("Add Submenu", 1, "A", "A", "M", "", -1, 1);
    const HMENU a = lastMade(spy);
    obj.act("Add Submenu", 2, "B", "B", "M", "A", -1, 1);
    const HMENU b = lastMade(spy);
    // The parent is given by its own name alone: B is found under M without naming A on the way.
    obj.act("Add Submenu", 3, "C", "C", "M", "B", -1, 1);
    const HMENU c = lastMade(spy);
    obj.act("Add Item", 4, "In B", "M", "B", -1, 1, "");
    ASSERT_THAT(reportedErrors(obj), IsEmpty());

    EXPECT_EQ(lastItem(a).submenu, b);
    // C's item was the first one put into B, so it sits at index 0, and "In B" follows it as the
    // last.
    EXPECT_EQ(itemAt(b, 0).submenu, c);
    EXPECT_EQ(lastItem(b).text, "In B");
    EXPECT_EQ(obj.exprInt("TotalSubmenus(", "M"), 3);

    // Deleting the item that opens B destroys B and C, and their entries go.
    obj.act("Delete Item", 0, 1, "M", "A");
    EXPECT_FALSE(IsMenu(b));
    EXPECT_FALSE(IsMenu(c));
    EXPECT_TRUE(obj.cond("Submenu Exists", "M", "A"));
    EXPECT_FALSE(obj.cond("Submenu Exists", "M", "B"));
    EXPECT_FALSE(obj.cond("Submenu Exists", "M", "C"));
    // The total falls from 3 to 1: only A is left, because the item that opens it was not deleted.
    EXPECT_EQ(obj.exprInt("TotalSubmenus(", "M"), 1);
    spy.clear();
    obj.act("Add Item", 5, "Lost", "M", "B", -1, 1, "");
    obj.act("Add Item", 5, "Lost", "M", "C", -1, 1, "");
    // M still exists, but a submenu name that is gone gives the same code as an unknown menu, once
    // per action.
    EXPECT_THAT(reportedErrors(obj), ElementsAre(2, 2));
    EXPECT_EQ(spy.count("InsertMenuA"), 0u);
}

// A second submenu of the same name is inserted and counted, but lookup by name stops at the
// first. The probe item shows this by landing in the first popup and leaving the second empty.
TEST_F(ItemsTest, TwoSubmenusOfOneNameReachTheFirst) {
    obj.act("Add Submenu", 1, "Tools", "Tools 1", "M", "", -1, 1);
    const HMENU first = lastMade(spy);
    obj.act("Add Submenu", 2, "Tools", "Tools 2", "M", "", -1, 1);
    const HMENU second = lastMade(spy);
    obj.act("Add Item", 3, "Probe", "M", "Tools", -1, 1, "");
    EXPECT_EQ(GetMenuItemCount(first), 1);
    EXPECT_EQ(GetMenuItemCount(second), 0);
    EXPECT_EQ(obj.exprInt("TotalSubmenus(", "M"), 2);
}

// One row per action: a successful change and the call that makes it.
struct ItemAction {
    const char* name;
    // The menu name is a parameter so that the same action can run on M, on an unknown name and on
    // a fresh menu. Delete Item removes identifier 100, so a menu it is to succeed on must hold
    // that item.
    std::function<void(host::HostedObject&, const char* menu)> run;
    const char* change;  // the USER32 call that makes the change
};

const std::vector<ItemAction>& itemActions() {
    // Built once, on the first call, and shared by the tests below.
    static const std::vector<ItemAction> actions = {
        {"Add Item", [](host::HostedObject& o, const char* menu) { o.act("Add Item", 7, "New", menu, "", -1, 1, ""); },
         "InsertMenuA"},
        {"Add Submenu",
         [](host::HostedObject& o, const char* menu) { o.act("Add Submenu", 7, "Sub", "Sub", menu, "", -1, 1); },
         "InsertMenuItemA"},
        {"Add Separator", [](host::HostedObject& o, const char* menu) { o.act("Add Separator", 7, menu, "", -1, 1); },
         "InsertMenuItemA"},
        {"Add Line Break",
         [](host::HostedObject& o, const char* menu) { o.act("Add Line Break", 7, menu, "", -1, 1, 1); },
         "InsertMenuA"},
        {"Delete Item", [](host::HostedObject& o, const char* menu) { o.act("Delete Item", 100, 0, menu, ""); },
         "DeleteMenu"},
    };
    return actions;
}

// The actions run one after another on the same M, so their changes add up. The filtered list is
// compared in order, which proves that the redraw follows the change.
TEST_F(ItemsTest, EveryChangeRedrawsTheMainWindowsMenuBar) {
    for (const ItemAction& action : itemActions()) {
        SCOPED_TRACE(action.name);
        spy.clear();
        action.run(obj, "M");
        EXPECT_THAT(reportedErrors(obj), IsEmpty());
        EXPECT_THAT(callsAmong(spy, {action.change, "DrawMenuBar"}), ElementsAre(action.change, "DrawMenuBar"));
        EXPECT_EQ(spy.calls("DrawMenuBar").at(0).argAs<HWND>(0), host.window());
    }
}

TEST_F(ItemsTest, AnUnknownMenuIsReportedWithoutTouchingAnyMenu) {
    for (const ItemAction& action : itemActions()) {
        SCOPED_TRACE(action.name);
        host::HostedObject object;
        spy.clear();
        action.run(object, "Nope");
        EXPECT_THAT(reportedErrors(object), ElementsAre(2));
        // CreatePopupMenu is on the list because Add Submenu must find its menu before it makes a
        // popup; otherwise a popup that no menu owns would be left over.
        EXPECT_THAT(callsAmong(spy, {"InsertMenuA", "InsertMenuItemA", "DeleteMenu", "CreatePopupMenu", "DrawMenuBar"}),
                    IsEmpty());
    }
}

// A failed change is reported with the injected code and ends the action, except for Add Line
// Break, which redraws all the same; a failed redraw is reported and the change stays.
TEST_F(ItemsTest, InjectedFailuresAreReportedWithTheirCodes) {
    for (const ItemAction& action : itemActions()) {
        for (const char* failing : {action.change, "DrawMenuBar"}) {
            SCOPED_TRACE(std::string(action.name) + ", " + failing + " fails");
            // A fresh object and menu for each pair, so the counts below always start from two
            // items and no submenus.
            host::HostedObject object;
            const HMENU menu = makePopup(object, spy, "Menu");
            appendItems(menu, {100, 200});
            spy.clear();
            spy.failCall(failing, 1, FALSE, ERROR_INVALID_PARAMETER);
            action.run(object, "Menu");

            EXPECT_THAT(reportedErrors(object), ElementsAre(ERROR_INVALID_PARAMETER));
            // This compares pointers, not text. It works because failing is copied from
            // action.change itself when the change is the call that fails.
            const bool changeFailed = failing == action.change;
            const bool redraws = !changeFailed || std::string(action.name) == "Add Line Break";
            EXPECT_EQ(spy.count("DrawMenuBar"), redraws ? 1u : 0u);
            const bool deletes = std::string(action.name) == "Delete Item";
            // A failed change leaves the two items. When only the redraw fails the change stands:
            // 1 item after Delete Item, 3 after the others.
            EXPECT_EQ(GetMenuItemCount(menu), changeFailed ? 2 : deletes ? 1 : 3);
            if (std::string(action.name) == "Add Submenu") {
                EXPECT_EQ(object.exprInt("TotalSubmenus(", "Menu"), changeFailed ? 0 : 1);
                // The popup is made before the insert, so its handle is known even when the insert
                // fails; IsMenu then tells whether it was destroyed or kept.
                EXPECT_EQ(IsMenu(lastMade(spy)) != FALSE, !changeFailed) << "the unused popup is destroyed";
            }
        }
    }
}

}  // namespace
}  // namespace tarnwick::test
