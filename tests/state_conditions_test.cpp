// Conditions 3-12 and 14: what they answer about the store, a menu's style and an item's state,
// and that nothing they cannot find ever reports an error.
#include "support/menu_checks.h"
#include "support/rollover_display.h"
#include "support/test_host.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tarnwick::test {
namespace {

using host::Value;

// Conditions are asked by name about a small menu tree that is built through the object's own
// actions and then altered, either by further actions or by direct Win32 calls. The fixture first
// makes one action fail so that LastError holds a known value, and expectNothingReported later
// catches a condition that overwrites it or raises a trigger. Larger sets of questions run as
// ConditionCase tables through callCondition, and single questions go through cond. The spy
// supplies the handles of the menus made, injects failures and counts calls.
constexpr int32_t kEarlierError = 1234;  // left by an earlier failure; no condition may change it

// The store every test starts with:
//   File (popup): 10 "Open", 11 "Save", 20 opening Recent; Recent: 30 "a.txt"
//   Bar (menu bar): 40 "Edit"
class StateConditionsTest : public HostTest {
  protected:
    // Each handle is fetched straight after the action that makes its menu, because lastMade gives
    // the latest one the spy has seen. Moving a fetch below another creation would hand back the
    // wrong menu.
    void SetUp() override {
        HostTest::SetUp();
        obj.act("Create Popup Menu", "File");
        file = lastMade(spy);
        obj.act("Add Item", 10, "Open", "File", "", -1, 1, "");
        obj.act("Add Item", 11, "Save", "File", "", -1, 1, "");
        // The submenu's name "Recent" and its item text "Recent files" differ on purpose, so a
        // lookup that mixes up the two gives a visibly wrong answer.
        obj.act("Add Submenu", 20, "Recent", "Recent files", "File", "", -1, 1);
        recent = lastMade(spy);
        obj.act("Add Item", 30, "a.txt", "File", "Recent", -1, 1, "");
        obj.act("Create Menu Bar", "Bar");
        // A menu bar comes from CreateMenu, so the function has to be named here; the popups above
        // are found without it.
        bar = lastMade(spy, "CreateMenu");
        obj.act("Add Item", 40, "Edit", "Bar", "", -1, 1, "");

        // Adding an item to a menu bar redraws it. Making that redraw fail leaves 1234 in
        // LastError through the object's normal error path.
        spy.failCall("DrawMenuBar", 1, 0, kEarlierError);
        obj.act("Add Item", 41, "View", "Bar", "", -1, 1, "");
        ASSERT_EQ(obj.exprInt("LastError"), kEarlierError);
        // The forced failure also raised a trigger. It is dropped here while LastError keeps its
        // value, and the spy's record is emptied so that call counts in the tests start at zero.
        obj.clearTriggers();
        spy.clear();
    }

    // Comparing with 1234 instead of 0 catches a condition that resets LastError as well as one
    // that stores a new code.
    void expectNothingReported() {
        EXPECT_EQ(obj.exprInt("LastError"), kEarlierError);
        EXPECT_TRUE(obj.triggers().empty());
    }

    host::HostedObject obj;
    HMENU file = nullptr;
    HMENU recent = nullptr;
    HMENU bar = nullptr;
};

// Writes the style directly in Windows, without the object taking part. MIM_STYLE replaces the
// whole style, so bits missing from the argument are cleared. A failed ASSERT here leaves only
// this helper, and the calling test goes on.
void setStyle(HMENU menu, DWORD style) {
    MENUINFO info{};
    info.cbSize = sizeof info;
    info.fMask = MIM_STYLE;
    info.dwStyle = style;
    ASSERT_TRUE(SetMenuInfo(menu, &info));
}

// The caller fills just the members that the mask names; size and mask are set on a copy. FALSE
// makes Windows read id as an identifier, not a position.
void setItemInfo(HMENU menu, UINT id, UINT mask, const MENUITEMINFOA& values) {
    MENUITEMINFOA info = values;
    info.cbSize = sizeof info;
    info.fMask = mask;
    ASSERT_TRUE(SetMenuItemInfoA(menu, id, FALSE, &info));
}

// The arguments stand in the order the condition takes them. The row text is only a label that is
// printed when an answer is wrong.
struct ConditionCase {
    const char* row;
    const char* condition;
    std::vector<Value> args;
    bool expected;
};

TEST_F(StateConditionsTest, AnswersAboutTheStore) {
    // Names must match whole and in case, and a submenu is found only under the menu that holds
    // it. An empty name means different things: it matches no stored menu or submenu, while Popup
    // is Open reads it as a question about any menu.
    const std::vector<ConditionCase> cases = {
        {"stored popup", "Menu Exists", {"File"}, true},
        {"stored menu bar", "Menu Exists", {"Bar"}, true},
        {"case differs", "Menu Exists", {"file"}, false},
        {"trailing blank", "Menu Exists", {"File "}, false},
        {"empty name", "Menu Exists", {""}, false},
        {"named submenu", "Submenu Exists", {"File", "Recent"}, true},
        {"submenu of another menu", "Submenu Exists", {"Bar", "Recent"}, false},
        {"empty submenu name is no submenu", "Submenu Exists", {"File", ""}, false},
        {"item text is no submenu name", "Submenu Exists", {"File", "Recent files"}, false},
        {"popup", "Menu is Popup", {"File"}, true},
        {"menu bar", "Menu is Popup", {"Bar"}, false},
        {"no popup open before a display", "Popup is Open", {""}, false},
        {"named popup not open", "Popup is Open", {"File"}, false},
    };
    for (const ConditionCase& c : cases) {
        EXPECT_EQ(obj.callCondition(c.condition, c.args), c.expected) << c.row;
    }
    expectNothingReported();
}

TEST_F(StateConditionsTest, SubmenuEntryGoneWithTheItemThatOpenedIt) {
    // The action names only item 20 in File and not Recent, so the submenu's entry has to go as a
    // consequence of deleting its item.
    obj.act("Delete Item", 20, 0, "File", "");
    EXPECT_FALSE(obj.cond("Submenu Exists", "File", "Recent"));
}

TEST_F(StateConditionsTest, PopupStyles) {
    // The four combinations show that the two styles do not disturb each other. Both are written
    // in each row, so nothing carries over from the row before.
    const struct {
        const char* row;
        int autoDismiss;
        int modeless;
    } cases[] = {{"neither", 0, 0}, {"auto-dismiss", 1, 0}, {"modeless", 0, 1}, {"both", 1, 1}};
    for (const auto& c : cases) {
        obj.act("Set Auto-Dismiss", "File", c.autoDismiss);
        obj.act("Set Modality", "File", c.modeless);
        EXPECT_EQ(obj.cond("Menu Auto-Dismisses", "File"), c.autoDismiss == 1) << c.row;
        EXPECT_EQ(obj.cond("Menu is Modeless", "File"), c.modeless == 1) << c.row;
    }
    expectNothingReported();
}

TEST_F(StateConditionsTest, WindowMenuCountsAsPopup) {
    // This menu is taken from the window instead of being created by the object, and must still be
    // answered as a popup.
    obj.act("Load Window Menu", "System");
    EXPECT_TRUE(obj.cond("Menu is Popup", "System"));
}

TEST_F(StateConditionsTest, MenuBarNeverAutoDismissesNorIsModelessAndWindowsIsNotAsked) {
    // Both bits are really set in Windows, so a condition that read the style would answer true.
    // The zero count below shows that being a menu bar settles the answer before any query.
    setStyle(bar, MNS_AUTODISMISS | MNS_MODELESS);
    EXPECT_FALSE(obj.cond("Menu Auto-Dismisses", "Bar"));
    EXPECT_FALSE(obj.cond("Menu is Modeless", "Bar"));
    EXPECT_EQ(spy.count("GetMenuInfo"), 0u);
}

TEST_F(StateConditionsTest, FailedStyleQueryIsFalse) {
    // With both bits set, a query that succeeded would give true, so false can come only from the
    // failure. One injected failure serves one call, hence a second one before the second
    // condition.
    setStyle(file, MNS_AUTODISMISS | MNS_MODELESS);
    spy.failCall("GetMenuInfo", 1, 0, ERROR_INVALID_PARAMETER);
    EXPECT_FALSE(obj.cond("Menu Auto-Dismisses", "File"));
    spy.failCall("GetMenuInfo", 1, 0, ERROR_INVALID_PARAMETER);
    EXPECT_FALSE(obj.cond("Menu is Modeless", "File"));
    expectNothingReported();
}

// Only both disabled bits together make an item disabled.
TEST_F(StateConditionsTest, EnabledUnlessBothDisabledBitsAreSet) {
    // MFS_CHECKED | 0x3 is 0xB: the check bit must be ignored, since comparing the whole state
    // with 0x3 would wrongly call that item enabled.
    const struct {
        UINT state;
        bool enabled;
    } cases[] = {{0, true}, {0x1, true}, {0x2, true}, {0x3, false}, {MFS_CHECKED | 0x3, false}};
    for (const auto& c : cases) {
        MENUITEMINFOA info{};
        info.fState = c.state;
        setItemInfo(file, 11, MIIM_STATE, info);
        // File holds 10, 11 and 20 at positions 0, 1 and 2, so identifier 11 and position 1 name
        // the same item and must agree.
        EXPECT_EQ(obj.cond("Item is Enabled", 11, 0, "File", ""), c.enabled) << "state 0x" << std::hex << c.state;
        EXPECT_EQ(obj.cond("Item is Enabled", 1, 1, "File", ""), c.enabled)
            << "by position, state 0x" << std::hex << c.state;
    }
}

TEST_F(StateConditionsTest, CheckedThroughEveryAddressing) {
    obj.act("Set Check", 30, 0, 1, "File", "Recent");
    // File's last position is 2, so 3 is the first one past the end. Missing items are asked for
    // with Item is Enabled because a state of 0 reads as enabled: a failed lookup must not be
    // taken for that state.
    const std::vector<ConditionCase> cases = {
        {"by identifier in the submenu", "Item is Checked", {30, 0, "File", "Recent"}, true},
        {"by position in the submenu", "Item is Checked", {0, 1, "File", "Recent"}, true},
        {"Position Method 2 is by identifier", "Item is Checked", {30, 2, "File", "Recent"}, true},
        {"Position Method 2 with a position is an identifier nobody has",
         "Item is Checked",
         {0, 2, "File", "Recent"},
         false},
        {"an unchecked item", "Item is Checked", {10, 0, "File", ""}, false},
        {"position past the last item", "Item is Enabled", {3, 1, "File", ""}, false},
        {"identifier that no item has", "Item is Enabled", {99, 0, "File", ""}, false},
        {"last position", "Item is Enabled", {2, 1, "File", ""}, true},
    };
    for (const ConditionCase& c : cases) {
        EXPECT_EQ(obj.callCondition(c.condition, c.args), c.expected) << c.row;
    }
    expectNothingReported();
}

TEST_F(StateConditionsTest, ItemAndCheckmarkBitmaps) {
    EXPECT_FALSE(obj.cond("Item Icon", 10, 0, "File", ""));
    EXPECT_FALSE(obj.cond("Checked Icon", 10, 0, "File", ""));
    EXPECT_FALSE(obj.cond("Unchecked Icon", 10, 0, "File", ""));

    // A predefined bitmap is a small non-zero value and counts as an icon.
    obj.act("From OS Icon", 8, 10, 0, "File", "");
    EXPECT_TRUE(obj.cond("Item Icon", 10, 0, "File", ""));

    HBITMAP checkedBitmap = CreateBitmap(13, 13, 1, 1, nullptr);
    HBITMAP uncheckedBitmap = CreateBitmap(13, 13, 1, 1, nullptr);
    // MIIM_CHECKMARKS writes both checkmark handles, so the member left null means that this item
    // has no unchecked bitmap.
    MENUITEMINFOA onlyChecked{};
    onlyChecked.hbmpChecked = checkedBitmap;
    setItemInfo(file, 11, MIIM_CHECKMARKS, onlyChecked);
    // Position 1 is item 11. Asking all three conditions shows that each looks at its own handle
    // and not at a neighbour's.
    EXPECT_TRUE(obj.cond("Checked Icon", 1, 1, "File", ""));
    EXPECT_FALSE(obj.cond("Unchecked Icon", 1, 1, "File", ""));
    EXPECT_FALSE(obj.cond("Item Icon", 1, 1, "File", ""));

    MENUITEMINFOA onlyUnchecked{};
    onlyUnchecked.hbmpUnchecked = uncheckedBitmap;
    setItemInfo(recent, 30, MIIM_CHECKMARKS, onlyUnchecked);
    EXPECT_FALSE(obj.cond("Checked Icon", 30, 0, "File", "Recent"));
    EXPECT_TRUE(obj.cond("Unchecked Icon", 30, 0, "File", "Recent"));
    expectNothingReported();

    obj.act("Delete Item", 11, 0, "File", "");  // the item goes before its bitmaps do
    // Windows does not free these bitmaps along with the item, so the test that created them
    // deletes them.
    DeleteObject(checkedBitmap);
    DeleteObject(uncheckedBitmap);
}

// Popup is Open is true only while Display Popup Menu shows the menu.
TEST_F(StateConditionsTest, PopupIsOpenOnlyDuringItsDisplay) {
    const std::vector<ConditionCase> duringDisplay = {
        {"the menu shown", "Popup is Open", {"File"}, true},
        {"any menu", "Popup is Open", {""}, true},
        {"another menu", "Popup is Open", {"Bar"}, false},
        {"case differs", "Popup is Open", {"file"}, false},
    };
    EXPECT_FALSE(obj.cond("Popup is Open", ""));
    // The questions have to be asked from inside the callback, which runs while the menu is on
    // display.
    const bool ran = checkDuringRollover(obj, "File", 200, 150, 1, 10, [&](host::HostedObject& o) {
        for (const ConditionCase& c : duringDisplay) {
            EXPECT_EQ(o.callCondition(c.condition, c.args), c.expected) << c.row;
        }
    });
    // Without this check, a display that never reached the callback would pass with no row tested.
    EXPECT_TRUE(ran);
    // Asked again in both forms, to show that the open state does not outlive the display.
    EXPECT_FALSE(obj.cond("Popup is Open", ""));
    EXPECT_FALSE(obj.cond("Popup is Open", "File"));
}

// Every condition that takes a name: a menu or a submenu that is not stored makes it false, and
// nothing is reported.
TEST_F(StateConditionsTest, UnknownMenuOrSubmenuIsFalseAndReportsNothing) {
    // Make every item state and bitmap true first, so that only the lookup can make them false.
    setStyle(file, MNS_AUTODISMISS | MNS_MODELESS);
    // MFS_CHECKED leaves the disabled bits clear, so the item is both checked and enabled.
    // HBMMENU_POPUP_CLOSE is a predefined value, not a created bitmap, so nothing has to be
    // deleted.
    MENUITEMINFOA everything{};
    everything.fState = MFS_CHECKED;
    everything.hbmpItem = HBMMENU_POPUP_CLOSE;
    everything.hbmpChecked = HBMMENU_POPUP_CLOSE;
    everything.hbmpUnchecked = HBMMENU_POPUP_CLOSE;
    setItemInfo(recent, 30, MIIM_STATE | MIIM_BITMAP | MIIM_CHECKMARKS, everything);

    // The "known" rows show that the styles set above really give true, which leaves the failed
    // lookup as the reason for the false rows beside them.
    const std::vector<ConditionCase> cases = {
        {"unknown menu", "Menu Exists", {"Nope"}, false},
        {"unknown menu", "Submenu Exists", {"Nope", "Recent"}, false},
        {"unknown submenu", "Submenu Exists", {"File", "Nope"}, false},
        {"unknown menu", "Menu is Popup", {"Nope"}, false},
        {"known", "Menu Auto-Dismisses", {"File"}, true},
        {"unknown menu", "Menu Auto-Dismisses", {"Nope"}, false},
        {"known", "Menu is Modeless", {"File"}, true},
        {"unknown menu", "Menu is Modeless", {"Nope"}, false},
        {"unknown menu", "Popup is Open", {"Nope"}, false},
    };
    std::vector<ConditionCase> all = cases;
    // Five conditions with four rows each add 20 rows to the 9 above.
    for (const char* condition :
         {"Item is Enabled", "Item is Checked", "Item Icon", "Checked Icon", "Unchecked Icon"}) {
        all.push_back({"known item", condition, {30, 0, "File", "Recent"}, true});
        all.push_back({"unknown menu", condition, {30, 0, "Nope", "Recent"}, false});
        all.push_back({"unknown submenu", condition, {30, 0, "File", "Nope"}, false});
        // Recent does exist, but under File. A lookup by submenu name alone would find it and
        // answer true.
        all.push_back({"submenu of the wrong menu", condition, {30, 0, "Bar", "Recent"}, false});
    }
    for (const ConditionCase& c : all) {
        EXPECT_EQ(obj.callCondition(c.condition, c.args), c.expected) << "condition " << c.condition << ": " << c.row;
    }
    expectNothingReported();
}

}  // namespace
}  // namespace tarnwick::test
