// Expressions 2-23, 28-47 and 49-51: what they answer about the store, menus and items, the
// texts they hand to the host, and that nothing they cannot find ever reports an error.
#include "support/menu_checks.h"
#include "support/rollover_display.h"
#include "support/test_host.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

namespace tarnwick::test {
namespace {

using host::Value;

constexpr int32_t kEarlierError = 1234;  // left by an earlier failure; no expression may change it

// The store most tests start with:
//   File (popup): 10 "Open" TAB "Ctrl+O", separator 15, 20 opening Recent, 10 "Again"
//   Recent: 30 "a.txt", 31 opening Deep; Deep: 50 "deep.txt"
//   Bar (menu bar), no items
class ExpressionsTest : public HostTest {
  protected:
    // The steps build on each other: a menu must exist before items go into it, and lastMade has
    // to be read straight after the action that creates the menu whose handle is wanted.
    void SetUp() override {
        HostTest::SetUp();
        obj.act("Create Popup Menu", "File");
        file = lastMade(spy);
        obj.act("Add Item", 10, "Open", "File", "", -1, 1, "Ctrl+O");
        obj.act("Add Separator", 15, "File", "", -1, 1);
        obj.act("Add Submenu", 20, "Recent", "Recent files", "File", "", -1, 1);
        recent = lastMade(spy);
        // The identifier 10 is used a second time on purpose, at position 3, so that lookups by
        // identifier have a duplicate to resolve.
        obj.act("Add Item", 10, "Again", "File", "", -1, 1, "");
        obj.act("Add Item", 30, "a.txt", "File", "Recent", -1, 1, "");
        obj.act("Add Submenu", 31, "Deep", "Deeper", "File", "Recent", -1, 1);
        obj.act("Add Item", 50, "deep.txt", "File", "Deep", -1, 1, "");
        obj.act("Create Menu Bar", "Bar");

        // Makes the next DrawMenuBar call return 0 with error 1234 while an item is added to the
        // bar. Deleting item 60 afterwards leaves Bar empty again, and the assertion confirms that
        // the error is in place before any test relies on it.
        spy.failCall("DrawMenuBar", 1, 0, kEarlierError);
        obj.act("Add Item", 60, "Edit", "Bar", "", -1, 1, "");
        obj.act("Delete Item", 60, 0, "Bar", "");
        ASSERT_EQ(obj.exprInt("LastError"), kEarlierError);
        // The set-up leaves its own traces. Clearing the triggers, buffer sizes and recorded calls
        // lets a test compare complete lists and counts, such as the three buffer sizes or the
        // empty call list at the end of this file.
        obj.clearTriggers();
        obj.clearStringBufferSizes();
        spy.clear();
    }

    // Checks both ways an error could surface: the error planted by SetUp must still be the last
    // one, and no trigger may have fired. It only makes sense in a test whose own actions have not
    // failed, since those could replace the planted error.
    void expectNothingReported() {
        EXPECT_EQ(obj.exprInt("LastError"), kEarlierError);
        EXPECT_TRUE(obj.triggers().empty());
    }

    host::HostedObject obj;
    // The Windows handles of File and Recent let tests change a menu without going through the
    // store, or recognise it among the arguments of a recorded call.
    HMENU file = nullptr;
    HMENU recent = nullptr;
};

// One call and its answer. args follow the expression's parameter order, expected holds either a
// number or a text, and row only labels a failure.
struct ExpressionCase {
    const char* row;
    const char* keyword;
    std::vector<Value> args;
    Value expected;
};

// Runs the cases in order on the same object and carries on after a mismatch, so one run lists
// every wrong row.
void expectCases(host::HostedObject& obj, const std::vector<ExpressionCase>& cases) {
    for (const ExpressionCase& c : cases) {
        EXPECT_EQ(obj.callExpression(c.keyword, c.args), c.expected) << c.keyword << " " << c.row;
    }
}

// TotalItems counts one level only, including separators and items that open submenus: File has
// four. GrandTotalItems adds the two in Recent and the one in Deep. A nested submenu is named
// directly under its root menu, as in "File", "Deep", without the path through Recent.
TEST_F(ExpressionsTest, MenuQueries) {
    expectCases(obj, {
                         {"root items", "TotalItems", {"File", ""}, 4},
                         {"submenu items", "TotalItems", {"File", "Recent"}, 2},
                         {"nested submenu items", "TotalItems", {"File", "Deep"}, 1},
                         {"empty menu bar", "TotalItems", {"Bar", ""}, 0},
                         {"submenus at every depth", "TotalSubmenus", {"File"}, 2},
                         {"no submenus", "TotalSubmenus", {"Bar"}, 0},
                         {"4 + 2 + 1", "GrandTotalItems", {"File"}, 7},
                         {"two menus", "TotalStoredMenus", {}, 2},
                         {"never set", "MaxHeight", {"File", ""}, 0},
                         {"never set", "CheckSpace", {"File", ""}, 1},
                         {"none", "DefaultItem", {"File", "", 0}, -1},
                     });
    expectNothingReported();
}

TEST_F(ExpressionsTest, GrandTotalOfThreeItemsWithATwoItemSubmenu) {
    obj.act("Create Popup Menu", "Edit");
    obj.act("Add Item", 1, "Cut", "Edit", "", -1, 1, "");
    obj.act("Add Submenu", 2, "Paste", "Paste", "Edit", "", -1, 1);
    obj.act("Add Item", 3, "Copy", "Edit", "", -1, 1, "");
    obj.act("Add Item", 4, "Plain", "Edit", "Paste", -1, 1, "");
    obj.act("Add Item", 5, "Special", "Edit", "Paste", -1, 1, "");
    // Three items in Edit, with the one opening Paste counted once, plus the two inside Paste.
    EXPECT_EQ(obj.exprInt("GrandTotalItems", "Edit"), 5);
}

TEST_F(ExpressionsTest, GrandTotalAddsMinusOneForASubmenuThatIsGone) {
    // Position 1 of Recent is the item that opens Deep, and DeleteMenu destroys the submenu along
    // with the item. The store still lists Deep, whose count is now -1, so the grand total is
    // File's 4, Recent's remaining 1 and that -1: 4 in all.
    ASSERT_TRUE(DeleteMenu(recent, 1, MF_BYPOSITION));  // destroys Deep behind the store's back
    EXPECT_EQ(obj.exprInt("GrandTotalItems", "File"), 4 + 1 - 1);
    EXPECT_EQ(obj.exprInt("TotalItems", "File", "Deep"), -1);
}

// Item 20 stands at position 2, so the two ways of asking give different numbers. Only the value 1
// selects positions; 0 and 2 both mean identifiers. Where no item is the default, the answer is -1
// either way.
TEST_F(ExpressionsTest, DefaultItemByIdentifierOrPosition) {
    obj.act("Set Default Item", 20, 0, "File", "");
    expectCases(obj, {
                         {"by identifier", "DefaultItem", {"File", "", 0}, 20},
                         {"by position", "DefaultItem", {"File", "", 1}, 2},
                         {"Position Method 2 is by identifier", "DefaultItem", {"File", "", 2}, 20},
                         {"submenu without default", "DefaultItem", {"File", "Recent", 1}, -1},
                     });
}

TEST_F(ExpressionsTest, MaximumHeight) {
    obj.act("Set Maximum Height", "File", "Recent", 200, 0);
    EXPECT_EQ(obj.exprInt("MaxHeight", "File", "Recent"), 200);
    // The height belongs to the submenu it was set on; the root menu still answers 0, the value
    // for a height that was never set.
    EXPECT_EQ(obj.exprInt("MaxHeight", "File", ""), 0);

    // A failed query gives -1, which stays distinct from the 0 of a menu without a maximum height.
    // The Windows error code must not reach LastError.
    spy.failCall("GetMenuInfo", 1, 0, ERROR_INVALID_PARAMETER);
    EXPECT_EQ(obj.exprInt("MaxHeight", "File", "Recent"), -1);
    expectNothingReported();
}

// Checkmark Space's codes describe the space: 0 none, 1 normal, 2 shared with the item bitmap.
// Set Checkmark Space numbers them differently (its 1 removes the space, its 0 clears both bits).
TEST_F(ExpressionsTest, CheckmarkSpaceAfterSetCheckmarkSpace) {
    // Choices 1 and 2 add their bits instead of replacing each other, so either order ends with
    // both set. The answer is then 0, because having no space wins over sharing it.
    const struct {
        const char* row;
        std::vector<int> choices;
        int32_t space;
    } cases[] = {
        {"never changed", {}, 1},
        {"1", {1}, 0},
        {"2", {2}, 2},
        {"1 then 2: both bits", {1, 2}, 0},
        {"2 then 1: both bits", {2, 1}, 0},
        {"1, 2, then 0 clears both", {1, 2, 0}, 1},
    };
    for (const auto& c : cases) {
        // All rows use the same submenu, so each one starts by clearing both bits. Without this,
        // row "2" would still carry the bit from row "1" and give 0 instead of 2.
        obj.act("Set Checkmark Space", "File", "Recent", 0, 0);
        for (int choice : c.choices) {
            obj.act("Set Checkmark Space", "File", "Recent", choice, 0);
        }
        EXPECT_EQ(obj.exprInt("CheckSpace", "File", "Recent"), c.space) << c.row;
        EXPECT_EQ(obj.exprInt("CheckSpace", "File", ""), 1) << c.row << ": the root menu keeps its style";
    }

    spy.failCall("GetMenuInfo", 1, 0, ERROR_INVALID_PARAMETER);
    EXPECT_EQ(obj.exprInt("CheckSpace", "File", ""), -1);
    expectNothingReported();
}

TEST_F(ExpressionsTest, ExclusionRectangleAsLastSet) {
    // Reads the four sides afresh at each call, one expression per side, so the same lambda serves
    // before and after every action.
    const auto sides = [&] {
        return std::vector<int32_t>{obj.exprInt("ExcRectLeft", "File"), obj.exprInt("ExcRectTop", "File"),
                                    obj.exprInt("ExcRectRight", "File"), obj.exprInt("ExcRectBottom", "File")};
    };
    EXPECT_EQ(sides(), (std::vector<int32_t>{0, 0, 0, 0})) << "never set";
    obj.act("Set Exclusion Rectangle", "File", 10, 20, 300, 400);
    EXPECT_EQ(sides(), (std::vector<int32_t>{10, 20, 300, 400}));
    obj.act("Remove Exclusion Rectangle", "File");
    // Removing the rectangle does not reset its sides, so these expressions cannot tell whether a
    // rectangle is still in force.
    EXPECT_EQ(sides(), (std::vector<int32_t>{10, 20, 300, 400})) << "kept after its removal";
    expectNothingReported();
}

// An index outside the list is moved to the nearest end instead of failing: with two stored menus,
// 99 becomes 1 and gives "Bar", and -3 becomes 0 and gives "File". The order is the order of
// creation. INT_MIN and INT_MAX show that the clamping does not wrap around. A menu without
// submenus has no nearest entry and gives the empty string.
TEST_F(ExpressionsTest, StoreByPositionClampsTheIndex) {
    expectCases(obj, {
                         {"-3 is the first", "StoredMenuAt$", {-3}, "File"},
                         {"0", "StoredMenuAt$", {0}, "File"},
                         {"1", "StoredMenuAt$", {1}, "Bar"},
                         {"99 is the last", "StoredMenuAt$", {99}, "Bar"},
                         {"INT_MIN", "StoredMenuAt$", {INT_MIN}, "File"},
                         {"INT_MAX", "StoredMenuAt$", {INT_MAX}, "Bar"},
                         {"-1 is the first", "StoredSubmenuAt$", {"File", -1}, "Recent"},
                         {"1", "StoredSubmenuAt$", {"File", 1}, "Deep"},
                         {"99 is the last", "StoredSubmenuAt$", {"File", 99}, "Deep"},
                         {"no submenus", "StoredSubmenuAt$", {"Bar", 0}, ""},
                         {"no submenus, any index", "StoredSubmenuAt$", {"Bar", -5}, ""},
                     });
}

using ExpressionsOnAnEmptyStore = HostTest;

// This suite uses the plain host fixture, so the object is made here and its store has no menus at
// all. Clamping has nothing to clamp to, and each index gives the empty string.
TEST_F(ExpressionsOnAnEmptyStore, StoreByPosition) {
    host::HostedObject obj;
    EXPECT_EQ(obj.exprText("StoredMenuAt$", 0), "");
    EXPECT_EQ(obj.exprText("StoredMenuAt$", -1), "");
    EXPECT_EQ(obj.exprInt("TotalStoredMenus"), 0);
}

// The two lookups are not exact inverses. File holds 10, 15, 20, 10, so PosToID gives 10 for
// positions 0 and 3 alike, while IDToPos gives only 0 for 10. The search covers the named menu
// alone: 30 lies in Recent and is not found from the root. Positions are not clamped here; 4 and
// -1 give -1.
TEST_F(ExpressionsTest, IdentifiersAndPositions) {
    expectCases(obj, {
                         {"shared identifier gives the lowest position", "IDToPos", {"File", "", 10}, 0},
                         {"separator", "IDToPos", {"File", "", 15}, 1},
                         {"item that opens a submenu", "IDToPos", {"File", "", 20}, 2},
                         {"in a submenu", "IDToPos", {"File", "Recent", 31}, 1},
                         {"only in a submenu is not in the root", "IDToPos", {"File", "", 30}, -1},
                         {"no such identifier", "IDToPos", {"File", "", 99}, -1},
                         {"empty menu", "IDToPos", {"Bar", "", 0}, -1},
                         {"first", "PosToID", {"File", "", 0}, 10},
                         {"last", "PosToID", {"File", "", 3}, 10},
                         {"submenu", "PosToID", {"File", "Deep", 0}, 50},
                         {"past the last", "PosToID", {"File", "", 4}, -1},
                         {"negative", "PosToID", {"File", "", -1}, -1},
                     });
    expectNothingReported();
}

// The count is asked again before each step: when it shrinks, the search stops there.
TEST_F(ExpressionsTest, IdToPositionAsksTheCountBeforeEachStep) {
    // Item 20 stands at position 2, but the third count claims a single item. The search ends
    // after reading position 0, which explains the one GetMenuItemInfoA call and the -1.
    spy.failCall("GetMenuItemCount", 3, 1, 0);  // the count before position 1
    EXPECT_EQ(obj.exprInt("IDToPos", "File", "", 20), -1);
    EXPECT_EQ(spy.count("GetMenuItemInfoA"), 1u);

    spy.clear();
    // A count of -1 is how Windows reports a bad menu handle. It must end the search before any
    // item is read, even though item 10 stands at position 0.
    spy.failCall("GetMenuItemCount", 1, static_cast<uint32_t>(-1), ERROR_INVALID_MENU_HANDLE);
    EXPECT_EQ(obj.exprInt("IDToPos", "File", "", 10), -1);
    EXPECT_EQ(spy.count("GetMenuItemInfoA"), 0u);
}

TEST_F(ExpressionsTest, ItemTextAndAcceleratorText) {
    // Windows holds an item's text and accelerator as one string with a TAB between them, so this
    // item reads "A", TAB, "B", TAB, "C". Only the first TAB separates: the text is "A" and the
    // accelerator keeps the second TAB.
    obj.act("Add Item", 70, "A", "File", "Recent", -1, 1, "B\tC");
    // Here the TAB is the last character: the text ends before it and the accelerator is empty.
    obj.act("Add Item", 71, "Text\t", "File", "Recent", -1, 1, "");
    expectCases(obj, {
                         {"text before the TAB", "ItemText$", {"File", "", 10, 0}, "Open"},
                         {"accelerator after the TAB", "ItemKeyAccelText$", {"File", "", 10, 0}, "Ctrl+O"},
                         {"by position", "ItemText$", {"File", "", 3, 1}, "Again"},
                         {"no TAB: all of it", "ItemText$", {"File", "", 3, 1}, "Again"},
                         {"no TAB: no accelerator", "ItemKeyAccelText$", {"File", "", 3, 1}, ""},
                         {"first TAB splits", "ItemText$", {"File", "Recent", 70, 0}, "A"},
                         {"later TABs stay", "ItemKeyAccelText$", {"File", "Recent", 70, 0}, "B\tC"},
                         {"TAB at the end", "ItemText$", {"File", "Recent", 71, 0}, "Text"},
                         {"TAB at the end", "ItemKeyAccelText$", {"File", "Recent", 71, 0}, ""},
                         {"item opening a submenu", "ItemText$", {"File", "", 20, 0}, "Recent files"},
                         {"separator has no text", "ItemText$", {"File", "", 1, 1}, ""},
                         {"separator has no text", "ItemKeyAccelText$", {"File", "", 1, 1}, ""},
                         {"past the last", "ItemText$", {"File", "", 4, 1}, ""},
                         {"no such identifier", "ItemKeyAccelText$", {"File", "", 99, 0}, ""},
                     });
    expectNothingReported();
}

// Each text goes into a host buffer of exactly its length plus one; nothing found asks for none.
TEST_F(ExpressionsTest, TextsGoIntoHostBuffersOfTheirLengthPlusOne) {
    EXPECT_EQ(obj.exprText("ItemText$", "File", "", 10, 0), "Open");
    EXPECT_EQ(obj.exprText("ItemKeyAccelText$", "File", "", 10, 0), "Ctrl+O");
    EXPECT_EQ(obj.exprText("ItemKeyAccelText$", "File", "", 3, 1), "");
    EXPECT_EQ(obj.exprText("ItemText$", "File", "", 4, 1), "");
    EXPECT_EQ(obj.exprText("ItemText$", "Nope", "", 0, 1), "");
    // "Open" takes 4 + 1 = 5 bytes and "Ctrl+O" 6 + 1 = 7. The third call finds its item but no
    // accelerator, so it still asks for one byte for the terminator. The last two find no item or
    // no menu and add nothing to the list.
    EXPECT_EQ(obj.stringBufferSizes(), (std::vector<uint32_t>{5, 7, 1}));
}

// The string is cut to 255 characters first and split at the TAB afterwards. For item 81, 250
// characters and the TAB fill 251 places, which leaves four for the accelerator: "Shor". For item
// 80 no TAB lies within the limit, so the text takes all 255 and the accelerator is empty.
TEST_F(ExpressionsTest, LongTextGivesItsFirst255Characters) {
    std::string text;
    for (int i = 0; i < 300; ++i) {
        text += static_cast<char>('a' + i % 26);
    }
    obj.act("Add Item", 80, text, "File", "", -1, 1, "");
    obj.act("Add Item", 81, text.substr(0, 250), "File", "", -1, 1, "Shortcut");
    expectCases(obj, {
                         {"300 characters", "ItemText$", {"File", "", 80, 0}, text.substr(0, 255)},
                         {"no TAB among the first 255", "ItemKeyAccelText$", {"File", "", 80, 0}, ""},
                         {"accelerator cut at 255", "ItemKeyAccelText$", {"File", "", 81, 0}, "Shor"},
                         {"TAB among the first 255", "ItemText$", {"File", "", 81, 0}, text.substr(0, 250)},
                     });
}

TEST_F(ExpressionsTest, ItemTypeAndContainedSubmenu) {
    // The line break is appended after the four items of File, so it takes position 4 and the
    // first position past the end becomes 5.
    obj.act("Add Line Break", 90, "File", "", -1, 1, 1);
    // The type only tells whether the item opens a submenu: 2 if it does, 1 for anything else,
    // separators and line breaks included, and -1 if there is no such item. A nested opener has to
    // be asked for in the submenu that contains it, so 31 is looked up in Recent.
    expectCases(obj, {
                         {"text item", "ItemType", {"File", "", 10, 0}, 1},
                         {"separator", "ItemType", {"File", "", 1, 1}, 1},
                         {"line break", "ItemType", {"File", "", 4, 1}, 1},
                         {"opens a submenu", "ItemType", {"File", "", 20, 0}, 2},
                         {"opens a nested submenu", "ItemType", {"File", "Recent", 1, 1}, 2},
                         {"past the last", "ItemType", {"File", "", 5, 1}, -1},
                         {"opens Recent", "ItemSubmenu$", {"File", "", 20, 0}, "Recent"},
                         {"by position", "ItemSubmenu$", {"File", "", 2, 1}, "Recent"},
                         {"nested, asked in its own submenu", "ItemSubmenu$", {"File", "Recent", 31, 0}, "Deep"},
                         {"nested, by position", "ItemSubmenu$", {"File", "Recent", 1, 1}, "Deep"},
                         {"text item opens none", "ItemSubmenu$", {"File", "", 10, 0}, ""},
                         {"past the last", "ItemSubmenu$", {"File", "", 9, 1}, ""},
                     });
    expectNothingReported();
}

// A submenu the store has no name for (made outside the store) gives the empty string.
TEST_F(ExpressionsTest, ContainedSubmenuWithoutANameInTheStore) {
    HMENU stranger = CreatePopupMenu();
    // Appended directly through Windows, the new submenu lands at position 4 without the store
    // learning of it. ItemType sees it and answers 2, while ItemSubmenu$ needs a name from the
    // store and has none to give. Once attached, the submenu is destroyed together with its
    // parent, so the test does not destroy it itself.
    ASSERT_TRUE(AppendMenuA(file, MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(stranger), "Stranger"));
    EXPECT_EQ(obj.exprInt("ItemType", "File", "", 4, 1), 2);
    EXPECT_EQ(obj.exprText("ItemSubmenu$", "File", "", 4, 1), "");
}

TEST_F(ExpressionsTest, ItemRectangleAsksWindowsWithoutAWindow) {
    // Forcing the call to fail fixes the answer at -1; the point is which arguments reach Windows:
    // no window, Recent's handle and the position as given.
    spy.failCall("GetMenuItemRect", 1, 0, ERROR_INVALID_PARAMETER);
    EXPECT_EQ(obj.exprInt("ItemRectLeft", "File", "Recent", 1), -1);
    const auto calls = spy.calls("GetMenuItemRect");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].arg(0), 0u);
    EXPECT_EQ(calls[0].argAs<HMENU>(1), recent);
    EXPECT_EQ(calls[0].arg(2), 1u);

    spy.clear();
    EXPECT_EQ(obj.exprInt("ItemAtPoint", "File", "", 12, 34), -1);  // the menu is not shown
    const auto hits = spy.calls("MenuItemFromPoint");
    ASSERT_EQ(hits.size(), 1u);
    // MenuItemFromPoint takes its POINT by value, so on the 32-bit stack the point appears as two
    // separate arguments, x and then y, after the null window and the menu handle.
    EXPECT_EQ(hits[0].args,
              (std::vector<uint32_t>{0, static_cast<uint32_t>(reinterpret_cast<uintptr_t>(file)), 12, 34}));
    expectNothingReported();
}

// Windows knows where the items are only while the menu is shown: read inside a rollover.
TEST_F(ExpressionsTest, ItemRectanglesAndItemAtPointWhileShown) {
    constexpr int kShownAtX = 200;
    constexpr int kShownAtY = 150;
    std::vector<RECT> rects;
    std::vector<int32_t> hits;
    int32_t outside = 0;
    // The callback only gathers numbers while the menu is up, and the checks follow once it has
    // closed. Whether the callback ran and how many rectangles it stored are asserted first,
    // because the loop below indexes both vectors.
    const bool ran = checkDuringRollover(obj, "File", kShownAtX, kShownAtY, 1, 10, [&](host::HostedObject& o) {
        for (int position = 0; position < 4; ++position) {
            const RECT rect{
                o.exprInt("ItemRectLeft", "File", "", position), o.exprInt("ItemRectTop", "File", "", position),
                o.exprInt("ItemRectRight", "File", "", position), o.exprInt("ItemRectBottom", "File", "", position)};
            rects.push_back(rect);
            // The centre of each rectangle must lead back to the same position, which ties the two
            // expressions together: a rectangle from 200 to 300 is probed at 250.
            hits.push_back(
                o.exprInt("ItemAtPoint", "File", "", (rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2));
        }
        // Fifty pixels left of and above the corner where the menu is shown, at (150, 100), there
        // is no item, so the answer must be -1.
        outside = o.exprInt("ItemAtPoint", "File", "", kShownAtX - 50, kShownAtY - 50);
    });
    ASSERT_TRUE(ran);
    ASSERT_EQ(rects.size(), 4u);
    const int screenWidth = GetSystemMetrics(SM_CXVIRTUALSCREEN);
    const int screenHeight = GetSystemMetrics(SM_CYVIRTUALSCREEN);
    for (int position = 0; position < 4; ++position) {
        const RECT& r = rects[position];
        SCOPED_TRACE("position " + std::to_string(position) + ": (" + std::to_string(r.left) + ", " +
                     std::to_string(r.top) + ") - (" + std::to_string(r.right) + ", " + std::to_string(r.bottom) + ")");
        EXPECT_LT(r.left, r.right);
        EXPECT_LT(r.top, r.bottom);
        // The rectangles are in screen coordinates, so no item may start left of or above the
        // point at which the menu was shown.
        EXPECT_GE(r.left, kShownAtX);
        EXPECT_GE(r.top, kShownAtY);
        EXPECT_LE(r.right, screenWidth);
        EXPECT_LE(r.bottom, screenHeight);
        if (position > 0) {
            // Items are stacked downwards without overlapping, the separator at position 1
            // included.
            EXPECT_GE(r.top, rects[position - 1].bottom) << "below the item before it";
        }
        EXPECT_EQ(hits[position], position) << "Item at Point at the centre";
    }
    EXPECT_EQ(outside, -1);
}

TEST_F(ExpressionsTest, OperatingSystemConstants) {
    // The expected numbers are literals and each row label names the Windows constant it stands
    // for: SC_CLOSE is 0xF060, which is 61536. The answers need no menu and no arguments.
    expectCases(obj, {
                         {"HBMMENU_POPUP_CLOSE", "OSIconWMClose", {}, 8},
                         {"HBMMENU_POPUP_MINIMIZE", "OSIconWMMini", {}, 11},
                         {"HBMMENU_POPUP_MAXIMIZE", "OSIconWMMaxi", {}, 10},
                         {"HBMMENU_POPUP_RESTORE", "OSIconWMRest", {}, 9},
                         {"HBMMENU_MBAR_CLOSE", "OSIconMBClose", {}, 5},
                         {"HBMMENU_MBAR_CLOSE_D", "OSIconMBCloseD", {}, 6},
                         {"HBMMENU_MBAR_MINIMIZE", "OSIconMBMini", {}, 3},
                         {"HBMMENU_MBAR_MINIMIZE_D", "OSIconMBMiniD", {}, 7},
                         {"HBMMENU_MBAR_RESTORE", "OSIconMBRest", {}, 2},
                         {"SC_CLOSE", "WMIDClose", {}, 61536},
                         {"SC_MINIMIZE", "WMIDMinimize", {}, 61472},
                         {"SC_MAXIMIZE", "WMIDMaximize", {}, 61488},
                         {"SC_RESTORE", "WMIDRestore", {}, 61728},
                         {"SC_MOVE", "WMIDMove", {}, 61456},
                         {"SC_SIZE", "WMIDSize", {}, 61440},
                         {"SC_NEXTWINDOW", "WMIDNextWnd", {}, 61504},
                         {"SC_PREVWINDOW", "WMIDPrevWnd", {}, 61520},
                         {"SC_TASKLIST", "WMIDStartMenu", {}, 61744},
                         {"SC_SCREENSAVE", "WMIDScrnSvr", {}, 61760},
                     });
}

// cursor + (frame coordinate - mouse's frame coordinate), exact wherever the true sum fits in 32
// bits and held at the end of the range where it does not.
TEST_F(ExpressionsTest, FrameToScreen) {
    // This moves the real cursor. Its position is read back and asserted first, because the fixed
    // 560 further down depends on x being exactly 500.
    ASSERT_TRUE(SetCursorPos(500, 300));
    POINT cursor{};
    ASSERT_TRUE(GetCursorPos(&cursor));
    ASSERT_EQ(cursor.x, 500);
    ASSERT_EQ(cursor.y, 300);
    // The rows probe the 32-bit limits. INT_MIN - 1 does not fit in 32 bits, yet 500 + INT_MIN - 1
    // = -2147483149 does and must come out exact. INT_MAX + 1 + 500 does not fit and is held at
    // INT_MAX; INT_MIN - INT_MAX + 500 is held at INT_MIN.
    const struct {
        const char* row;
        int32_t inFrame;
        int32_t mouseInFrame;
    } cases[] = {
        {"ahead of the mouse", 100, 40},  // 560 on x
        {"behind the mouse", 40, 100},
        {"at the mouse", 7, 7},
        {"difference below INT_MIN, sum in range", INT_MIN, 1},
        {"difference above INT_MAX", INT_MAX, -1},
        {"extremes", INT_MIN, INT_MAX},
    };
    auto expected = [](int64_t cursorAt, int32_t inFrame, int32_t mouseInFrame) {
        // The 64-bit operand comes first, so both steps are done in 64 bits and nothing can
        // overflow before the clamp.
        const int64_t sum = cursorAt + inFrame - mouseInFrame;
        return static_cast<int32_t>(std::clamp<int64_t>(sum, INT_MIN, INT_MAX));
    };
    for (const auto& c : cases) {
        EXPECT_EQ(obj.exprInt("FrameToScreenX", c.inFrame, c.mouseInFrame),
                  expected(cursor.x, c.inFrame, c.mouseInFrame))
            << c.row;
        EXPECT_EQ(obj.exprInt("FrameToScreenY", c.inFrame, c.mouseInFrame),
                  expected(cursor.y, c.inFrame, c.mouseInFrame))
            << c.row;
    }
    // 500 + 100 - 40, written out as a number so that one result does not depend on the lambda
    // above.
    EXPECT_EQ(obj.exprInt("FrameToScreenX", 100, 40), 560);

    // Without a cursor position there is nothing to add to, and the answer is -1. That is also a
    // valid coordinate, so the value alone does not prove a failure.
    spy.failCall("GetCursorPos", 1, 0, ERROR_ACCESS_DENIED);
    EXPECT_EQ(obj.exprInt("FrameToScreenX", 100, 40), -1);
    expectNothingReported();
}

// Every expression that names a menu: a menu or a submenu that is not stored gives -1 or the empty
// string at once, and nothing is reported.
TEST_F(ExpressionsTest, UnknownMenuOrSubmenuGivesTheFailureValueAndReportsNothing) {
    // Expressions that take only a menu name have a single row; those that also take a submenu
    // have one row for each unknown name. "Bar" with "Recent" covers a submenu that exists under
    // another root menu: names are looked up within the given menu only. Number expressions fail
    // with -1 and text expressions with the empty string.
    const std::vector<ExpressionCase> cases = {
        {"unknown menu", "DefaultItem", {"Nope", "", 0}, -1},
        {"unknown submenu", "DefaultItem", {"File", "Nope", 0}, -1},
        {"unknown menu", "MaxHeight", {"Nope", ""}, -1},
        {"unknown submenu", "MaxHeight", {"File", "Nope"}, -1},
        {"unknown menu", "ExcRectLeft", {"Nope"}, -1},
        {"unknown menu", "ExcRectTop", {"Nope"}, -1},
        {"unknown menu", "ExcRectRight", {"Nope"}, -1},
        {"unknown menu", "ExcRectBottom", {"Nope"}, -1},
        {"unknown menu", "StoredSubmenuAt$", {"Nope", 0}, ""},
        {"unknown menu", "TotalItems", {"Nope", ""}, -1},
        {"unknown submenu", "TotalItems", {"File", "Nope"}, -1},
        {"submenu of another menu", "TotalItems", {"Bar", "Recent"}, -1},
        {"unknown menu", "GrandTotalItems", {"Nope"}, -1},
        {"unknown menu", "TotalSubmenus", {"Nope"}, -1},
        {"unknown menu", "IDToPos", {"Nope", "", 10}, -1},
        {"unknown submenu", "IDToPos", {"File", "Nope", 10}, -1},
        {"unknown menu", "PosToID", {"Nope", "", 0}, -1},
        {"unknown submenu", "PosToID", {"File", "Nope", 0}, -1},
        {"unknown menu", "ItemText$", {"Nope", "", 10, 0}, ""},
        {"unknown submenu", "ItemText$", {"File", "Nope", 10, 0}, ""},
        {"unknown menu", "ItemType", {"Nope", "", 10, 0}, -1},
        {"unknown submenu", "ItemType", {"File", "Nope", 10, 0}, -1},
        {"unknown menu", "ItemSubmenu$", {"Nope", "", 20, 0}, ""},
        {"unknown submenu", "ItemSubmenu$", {"File", "Nope", 20, 0}, ""},
        {"unknown menu", "ItemRectLeft", {"Nope", "", 0}, -1},
        {"unknown submenu", "ItemRectLeft", {"File", "Nope", 0}, -1},
        {"unknown menu", "ItemRectTop", {"Nope", "", 0}, -1},
        {"unknown submenu", "ItemRectTop", {"File", "Nope", 0}, -1},
        {"unknown menu", "ItemRectRight", {"Nope", "", 0}, -1},
        {"unknown submenu", "ItemRectRight", {"File", "Nope", 0}, -1},
        {"unknown menu", "ItemRectBottom", {"Nope", "", 0}, -1},
        {"unknown submenu", "ItemRectBottom", {"File", "Nope", 0}, -1},
        {"unknown menu", "ItemAtPoint", {"Nope", "", 0, 0}, -1},
        {"unknown submenu", "ItemAtPoint", {"File", "Nope", 0, 0}, -1},
        {"unknown menu", "CheckSpace", {"Nope", ""}, -1},
        {"unknown submenu", "CheckSpace", {"File", "Nope"}, -1},
        {"unknown menu", "ItemKeyAccelText$", {"Nope", "", 10, 0}, ""},
        {"unknown submenu", "ItemKeyAccelText$", {"File", "Nope", 10, 0}, ""},
    };
    expectCases(obj, cases);
    // The planted error must survive the whole list, so a single expression that reported its
    // failed lookup would show up here.
    expectNothingReported();
    // Found at once: no Windows menu call was made for any of them.
    EXPECT_TRUE(spy.calls().empty()) << spy.describe();
}

}  // namespace
}  // namespace tarnwick::test
