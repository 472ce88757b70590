// The editor's view of the DLL: the three ACE menus as the host receives them, their disposal,
// the mapping from menu ids back to ACEs, the texts, titles and info entries of the ACEs, the
// object's description, GetProperties, GetObjectRect and the editor stubs.
#include "checked_call.h"
#include "editor_side.h"
#include "expected_vocabulary.h"
#include "menu_walk.h"
#include "support/test_host.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <climits>
#include <cstdint>
#include <cstring>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace tarnwick::host {
namespace {

template <typename T>
uint32_t word(T* pointer) {
    return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(pointer));
}

Library& library() {
    return test::testHost().library();
}

using EditorMenus = test::HostTest;
using EditorTexts = test::HostTest;
using EditorObject = test::HostTest;
using EditorLookup = test::HostTest;

constexpr UINT kSubmenu = 0xFFFFFFFF;

// One entry of a menu in walking order: the submenus above it joined with "/", its text (null for
// a separator) and its identifier (kSubmenu for a submenu).
struct ExpectedEntry {
    const char* path;
    const char* text;
    UINT id;
};

const ExpectedEntry kFixedConditionMenu[] = {
    {"", "Stored Menus", kSubmenu},
    {"Stored Menus", "Menu Exists", 26003},
    {"Stored Menus", "Submenu Exists", 26004},
    {"Stored Menus", nullptr, 0},
    {"Stored Menus", "Menu is Popup", 26005},
    {"Stored Menus", nullptr, 0},
    {"Stored Menus", "Menu Auto-Dismisses", 26006},
    {"Stored Menus", "Menu is Modeless", 26007},
    {"", "Menu Items", kSubmenu},
    {"Menu Items", "Item is Enabled", 26008},
    {"Menu Items", "Item is Checked", 26009},
    {"Menu Items", "Item has Icon", kSubmenu},
    {"Menu Items/Item has Icon", "Item Icon", 26010},
    {"Menu Items/Item has Icon", "Checked Icon", 26011},
    {"Menu Items/Item has Icon", "Unchecked Icon", 26012},
    {"", "Popup Menus", kSubmenu},
    {"Popup Menus", "On Popup Item Selected", 26001},
    {"Popup Menus", "On Item Right-Clicked", 26013},
    {"Popup Menus", nullptr, 0},
    {"Popup Menus", "Popup is Open", 26014},
    {"", "Application Menus", kSubmenu},
    {"Application Menus", "On Menu Bar Item Selected", 26015},
    {"Application Menus", "On Window Menu Item Selected", 26016},
    {"", nullptr, 0},
    {"", "Miscellaneous", kSubmenu},
    {"Miscellaneous", "On Item Rollover", 26017},
    {"", "Error Handling", kSubmenu},
    {"Error Handling", "On Error", 26000},
};

const ExpectedEntry kFixedActionMenu[] = {
    {"", "Create/Delete Menus", kSubmenu},
    {"Create/Delete Menus", "Create Popup Menu", 25000},
    {"Create/Delete Menus", "Create Menu Bar", 25001},
    {"Create/Delete Menus", nullptr, 0},
    {"Create/Delete Menus", "Delete Menu", 25004},
    {"Create/Delete Menus", "Delete All Menus", 25005},
    {"", "Create/Delete Items", kSubmenu},
    {"Create/Delete Items", "Add Item", 25006},
    {"Create/Delete Items", "Add Submenu", 25008},
    {"Create/Delete Items", "Add Separator", 25009},
    {"Create/Delete Items", "Add Line Break", 25010},
    {"Create/Delete Items", nullptr, 0},
    {"Create/Delete Items", "Delete Item", 25011},
    {"", nullptr, 0},
    {"", "Manage Stored Menus", kSubmenu},
    {"Manage Stored Menus", "Set Default Item", 25012},
    {"Manage Stored Menus", "Set Background Color", kSubmenu},
    {"Manage Stored Menus/Set Background Color", "Solid Color", 25013},
    {"Manage Stored Menus/Set Background Color", "Bitmap Pattern", 25037},
    {"Manage Stored Menus", "Set Auto-Dismiss", 25014},
    {"Manage Stored Menus", "Set Modality", 25015},
    {"Manage Stored Menus", "Set Checkmark Space", 25016},
    {"Manage Stored Menus", "Set Maximum Height", 25017},
    {"Manage Stored Menus", "Exclusion Rectangle", kSubmenu},
    {"Manage Stored Menus/Exclusion Rectangle", "Set Exclusion Rectangle", 25018},
    {"Manage Stored Menus/Exclusion Rectangle", "Remove Exclusion Rectangle", 25019},
    {"", "Manage Menu Items", kSubmenu},
    {"Manage Menu Items", "Set Text", 25020},
    {"Manage Menu Items", "Set ID", 25021},
    {"Manage Menu Items", nullptr, 0},
    {"Manage Menu Items", "Set Enabled", 25022},
    {"Manage Menu Items", "Set Check", 25023},
    {"Manage Menu Items", "Set Radio Check", 25024},
    {"Manage Menu Items", "Set Highlight", 25025},
    {"Manage Menu Items", nullptr, 0},
    {"Manage Menu Items", "Item Icons", kSubmenu},
    {"Manage Menu Items/Item Icons", "Icon Bank", kSubmenu},
    {"Manage Menu Items/Item Icons/Icon Bank", "Add to Bank", 25034},
    {"Manage Menu Items/Item Icons/Icon Bank", "Remove from Bank", 25035},
    {"Manage Menu Items/Item Icons/Icon Bank", "Clear Bank", 25036},
    {"Manage Menu Items/Item Icons", nullptr, 0},
    {"Manage Menu Items/Item Icons", "Set Item Icon", kSubmenu},
    {"Manage Menu Items/Item Icons/Set Item Icon", "From OS Icon", 25026},
    {"Manage Menu Items/Item Icons/Set Item Icon", "From Bitmap/Bank", 25027},
    {"Manage Menu Items/Item Icons/Set Item Icon", nullptr, 0},
    {"Manage Menu Items/Item Icons/Set Item Icon", "Remove Item Icon", 25028},
    {"Manage Menu Items/Item Icons", "Set Check Icons", 25029},
    {"", nullptr, 0},
    {"", "Popup Menus", kSubmenu},
    {"Popup Menus", "Display Popup Menu", 25007},
    {"Popup Menus", "Close Popup Menu", 25030},
    {"", "Application Menus", kSubmenu},
    {"Application Menus", "Load Menu Bar", 25002},
    {"Application Menus", "Assign Menu Bar", 25031},
    {"Application Menus", "Remove Menu Bar", 25032},
    {"Application Menus", nullptr, 0},
    {"Application Menus", "Load Window Menu", 25003},
    {"Application Menus", "Revert Window Menu", 25033},
    {"", nullptr, 0},
};

const ExpectedEntry kFixedExpressionMenu[] = {
    {"", "Stored Menus", kSubmenu},
    {"Stored Menus", "Default Item", 27002},
    {"Stored Menus", "Checkmark Space", 27047},
    {"Stored Menus", "Maximum Height", 27003},
    {"Stored Menus", "Exclusion Rectangle", kSubmenu},
    {"Stored Menus/Exclusion Rectangle", "Left Side", 27004},
    {"Stored Menus/Exclusion Rectangle", "Top Side", 27005},
    {"Stored Menus/Exclusion Rectangle", "Right Side", 27006},
    {"Stored Menus/Exclusion Rectangle", "Bottom Side", 27007},
    {"Stored Menus", nullptr, 0},
    {"Stored Menus", "Stored Menu at", 27008},
    {"Stored Menus", "Stored Submenu at", 27009},
    {"Stored Menus", nullptr, 0},
    {"Stored Menus", "Total Stored Menus", 27010},
    {"Stored Menus", "Total Menu Items", 27011},
    {"Stored Menus", "Item Grand Total", 27012},
    {"Stored Menus", "Total Submenus", 27013},
    {"", "Menu Items", kSubmenu},
    {"Menu Items", "ID to Position", 27014},
    {"Menu Items", "Position to ID", 27015},
    {"Menu Items", nullptr, 0},
    {"Menu Items", "Text of Item", 27016},
    {"Menu Items", "Accelerator Text", 27049},
    {"Menu Items", "Item Type", 27017},
    {"Menu Items", "Contained Submenu", 27018},
    {"Menu Items", nullptr, 0},
    {"Menu Items", "Item Rectangle", kSubmenu},
    {"Menu Items/Item Rectangle", "Left Side", 27019},
    {"Menu Items/Item Rectangle", "Top Side", 27020},
    {"Menu Items/Item Rectangle", "Right Side", 27021},
    {"Menu Items/Item Rectangle", "Bottom Side", 27022},
    {"Menu Items", "Item at Point", 27023},
    {"", "Popup Menus", kSubmenu},
    {"Popup Menus", "Last Selected Item", 27025},
    {"Popup Menus", "Last Popup Menu", 27024},
    {"Popup Menus", nullptr, 0},
    {"Popup Menus", "Last Right-Clicked Item", 27048},
    {"Popup Menus", "Last Right-Clicked Menu", 27054},
    {"", "Application Menus", kSubmenu},
    {"Application Menus", "Last Selected Menu Bar Item", 27026},
    {"Application Menus", "Last Selected Window Menu Item", 27027},
    {"", nullptr, 0},
    {"", "OS Item Icons", kSubmenu},
    {"OS Item Icons", "Window Menu Close Button", 27028},
    {"OS Item Icons", "Window Menu Minimize Button", 27029},
    {"OS Item Icons", "Window Menu Maximize Button", 27030},
    {"OS Item Icons", "Window Menu Restore Button", 27031},
    {"OS Item Icons", nullptr, 0},
    {"OS Item Icons", "Menu Bar Close Button", 27032},
    {"OS Item Icons", "MB Close Button, Disabled", 27033},
    {"OS Item Icons", "Menu Bar Minimize Button", 27034},
    {"OS Item Icons", "MB Minimize Button, Disabled", 27035},
    {"OS Item Icons", "Menu Bar Restore Button", 27036},
    {"", "Window Menu IDs", kSubmenu},
    {"Window Menu IDs", "Close", 27037},
    {"Window Menu IDs", "Minimize", 27038},
    {"Window Menu IDs", "Maximize", 27039},
    {"Window Menu IDs", "Restore", 27040},
    {"Window Menu IDs", "Move", 27041},
    {"Window Menu IDs", "Size", 27042},
    {"Window Menu IDs", nullptr, 0},
    {"Window Menu IDs", "Next Window", 27043},
    {"Window Menu IDs", "Previous Window", 27044},
    {"Window Menu IDs", "Start Menu", 27045},
    {"Window Menu IDs", "Screensaver", 27046},
    {"", nullptr, 0},
    {"", "Miscellaneous", kSubmenu},
    {"Miscellaneous", "Last Rolled-Over Item", 27052},
    {"Miscellaneous", "Menu of Rolled-Over Item", 27053},
    {"Miscellaneous", nullptr, 0},
    {"Miscellaneous", "Convert Frame to Screen X", 27050},
    {"Miscellaneous", "Convert Frame to Screen Y", 27051},
    {"", "Error Handling", kSubmenu},
    {"Error Handling", "Error Number", 27000},
    {"Error Handling", "Error String", 27001},
    {"", nullptr, 0},
};

// Tarnwick with extras ends each tree with the submenu "Extras", which offers every extra in the
// order of its index.
const std::vector<ExpectedEntry> kExtrasConditionMenu = {
    {"", "Extras", kSubmenu},
    {"Extras", "On Menu Opening", 26018},
};
const std::vector<ExpectedEntry> kExtrasActionMenu = {
    {"", "Extras", kSubmenu},
    {"Extras", "Build Menu from Outline", 25038},
    {"Extras", "Apply Menu State", 25039},
    {"Extras", "Enable Shortcuts", 25040},
};
const std::vector<ExpectedEntry> kExtrasExpressionMenu = {
    {"", "Extras", kSubmenu},
    {"Extras", "Outline Error", 27055},
    {"Extras", "Menu Outline", 27056},
    {"Extras", "Last Opened Menu", 27057},
    {"Extras", "Last Opened Submenu", 27058},
};

template <size_t N>
std::vector<ExpectedEntry> menuOfThisBuild(const ExpectedEntry (&fixed)[N], const std::vector<ExpectedEntry>& extras) {
    std::vector<ExpectedEntry> entries(std::begin(fixed), std::end(fixed));
    if (TARNWICK_EXTRAS) {
        entries.insert(entries.end(), extras.begin(), extras.end());
    }
    return entries;
}

const std::vector<ExpectedEntry> kConditionMenu = menuOfThisBuild(kFixedConditionMenu, kExtrasConditionMenu);
const std::vector<ExpectedEntry> kActionMenu = menuOfThisBuild(kFixedActionMenu, kExtrasActionMenu);
const std::vector<ExpectedEntry> kExpressionMenu = menuOfThisBuild(kFixedExpressionMenu, kExtrasExpressionMenu);

struct MenuCase {
    AceKind kind;
    const char* menuExport;
    const ExpectedEntry* entries;
    size_t count;
    uint16_t base;
};

const MenuCase kMenus[] = {
    {AceKind::Condition, "GetConditionMenu", kConditionMenu.data(), kConditionMenu.size(), 26000},
    {AceKind::Action, "GetActionMenu", kActionMenu.data(), kActionMenu.size(), 25000},
    {AceKind::Expression, "GetExpressionMenu", kExpressionMenu.data(), kExpressionMenu.size(), 27000},
};

HMENU menuFrom(const char* menuExport) {
    return reinterpret_cast<HMENU>(static_cast<uintptr_t>(library().call(menuExport, {0, 0, 0})));
}

// The returned menu and every submenu below it.
std::set<HMENU> menusOfTree(HMENU menu) {
    std::set<HMENU> menus = {menu};
    for (int position = 0, count = GetMenuItemCount(menu); position < count; ++position) {
        if (HMENU submenu = GetSubMenu(menu, position)) {
            menus.merge(menusOfTree(submenu));
        }
    }
    return menus;
}

std::vector<HMENU> menusCreated(const CallSpy& spy) {
    std::vector<HMENU> menus;
    for (const CallRecord& call : spy.calls()) {
        if ((call.function == "CreateMenu" || call.function == "CreatePopupMenu") && call.result != 0) {
            menus.push_back(reinterpret_cast<HMENU>(static_cast<uintptr_t>(call.result)));
        }
    }
    return menus;
}

TEST_F(EditorMenus, TreesAreAsListed) {
    for (const MenuCase& menuCase : kMenus) {
        SCOPED_TRACE(menuCase.menuExport);
        HMENU menu = menuFrom(menuCase.menuExport);
        ASSERT_TRUE(IsMenu(menu));
        const std::vector<MenuEntry> walked = walkMenu(menu);
        for (size_t row = 0; row < std::max(walked.size(), menuCase.count); ++row) {
            if (row >= walked.size() || row >= menuCase.count) {
                ADD_FAILURE() << "row " << row << ": " << (row >= walked.size() ? "missing" : "extra") << " entry";
                continue;
            }
            const ExpectedEntry& expected = menuCase.entries[row];
            const MenuEntry& entry = walked[row];
            SCOPED_TRACE("row " + std::to_string(row) + ": " + expected.path + " / " +
                         (expected.text ? expected.text : "separator"));
            EXPECT_EQ(entry.path(), expected.path);
            EXPECT_EQ(entry.isSeparator, expected.text == nullptr);
            EXPECT_EQ(entry.isSubmenu, expected.id == kSubmenu);
            EXPECT_EQ(entry.text, expected.text ? expected.text : "");
            EXPECT_EQ(entry.id, expected.id);
            if (!entry.isSubmenu && !entry.isSeparator) {
                EXPECT_EQ(entry.state, 0u) << "an item is enabled and unchecked";
            }
        }
        DestroyMenu(menu);
    }
}

// Every ACE with a title has exactly one item, carrying its title, and its id maps back to it;
// condition 2 has none.
TEST_F(EditorMenus, EveryTitledAceHasOneItemThatMapsBack) {
    const std::vector<ExpectedAce>* expected[3] = {&kExpectedConditions, &kExpectedActions, &kExpectedExpressions};
    for (const MenuCase& menuCase : kMenus) {
        SCOPED_TRACE(menuCase.menuExport);
        const std::vector<AceMenuItem> items = readAceMenu(library(), menuCase.kind);
        for (const ExpectedAce& ace : *expected[static_cast<int>(menuCase.kind)]) {
            int found = 0;
            for (const AceMenuItem& item : items) {
                if (item.menuId == ace.menuId) {
                    ++found;
                    EXPECT_EQ(item.title, ace.title ? ace.title : "(none)") << "index " << ace.index;
                    EXPECT_EQ(item.code, ace.index);
                }
            }
            EXPECT_EQ(found, ace.title ? 1 : 0) << "index " << ace.index;
        }
    }
}

TEST_F(EditorMenus, TheBuiltTreeIsDestroyedAndOnlyTheCopyIsHandedOut) {
    for (const MenuCase& menuCase : kMenus) {
        SCOPED_TRACE(menuCase.menuExport);
        spy.clear();
        HMENU menu = menuFrom(menuCase.menuExport);
        ASSERT_TRUE(IsMenu(menu));
        const std::vector<HMENU> created = menusCreated(spy);
        ASSERT_FALSE(created.empty());
        EXPECT_EQ(created.front(), menu) << "the result is the first popup menu made";
        EXPECT_EQ(spy.calls("CreatePopupMenu").front().result, word(menu));

        // The built tree starts with its root, the one CreateMenu; destroying it takes its submenus.
        ASSERT_EQ(spy.count("CreateMenu"), 1u);
        const uint32_t builtRoot = spy.calls("CreateMenu").front().result;
        ASSERT_EQ(spy.count("DestroyMenu"), 1u);
        EXPECT_EQ(spy.calls("DestroyMenu").front().arg(0), builtRoot);

        const std::set<HMENU> handedOut = menusOfTree(menu);
        EXPECT_EQ(created.size(), 2 * handedOut.size()) << "the built tree and its copy have the same shape";
        for (HMENU made : created) {
            EXPECT_EQ(IsMenu(made) != FALSE, handedOut.count(made) == 1) << "menu " << made;
        }
        DestroyMenu(menu);
    }
}

TEST_F(EditorMenus, RepeatedCallsLeaveNoMenuBehind) {
    spy.clear();
    for (int round = 0; round < 20; ++round) {
        for (const MenuCase& menuCase : kMenus) {
            HMENU menu = menuFrom(menuCase.menuExport);
            ASSERT_TRUE(IsMenu(menu)) << menuCase.menuExport << ", round " << round;
            DestroyMenu(menu);  // the host's part
        }
    }
    const std::vector<HMENU> created = menusCreated(spy);
    EXPECT_GT(created.size(), 20u * 3 * 2);
    for (HMENU made : created) {
        EXPECT_FALSE(IsMenu(made)) << "menu " << made << " is still alive";
    }
}

// A Windows failure anywhere in the building or the copying gives no menu and leaves none behind.
TEST_F(EditorMenus, AFailureGivesNoMenuAndLeavesNoneBehind) {
    struct FailureCase {
        const char* function;
        int nth;
    } const failures[] = {
        {"CreatePopupMenu", 1},   // the result
        {"CreateMenu", 1},        // the built root
        {"CreatePopupMenu", 3},   // a submenu of the built tree
        {"AppendMenuA", 2},       // while building
        {"AppendMenuA", 40},      // while building a later submenu
        {"AppendMenuA", 90},      // while copying
        {"CreatePopupMenu", 14},  // a submenu of the copy
        {"GetMenuState", 5},      // while copying
    };
    for (const MenuCase& menuCase : kMenus) {
        for (const FailureCase& failure : failures) {
            SCOPED_TRACE(std::string(menuCase.menuExport) + ", " + failure.function + " call " +
                         std::to_string(failure.nth) + " fails");
            spy.clear();
            spy.clearFailures();
            spy.failCall(failure.function, failure.nth, failure.function == std::string("GetMenuState") ? -1 : 0,
                         ERROR_NOT_ENOUGH_MEMORY);
            HMENU menu = menuFrom(menuCase.menuExport);
            if (spy.pendingFailures() != 0) {
                spy.clearFailures();  // this tree needs fewer such calls
                DestroyMenu(menu);
                continue;
            }
            EXPECT_EQ(menu, nullptr);
            for (HMENU made : menusCreated(spy)) {
                EXPECT_FALSE(IsMenu(made)) << "menu " << made << " is still alive";
            }
        }
    }
    spy.clearFailures();
}

struct CodeCase {
    const char* codeExport;
    uint32_t menuId;
    int32_t code;
};

// The first id past the kind's last ACE.
uint32_t idPastTheEnd(uint32_t base, const std::vector<ExpectedAce>& aces) {
    return base + static_cast<uint32_t>(aces.size());
}

TEST_F(EditorMenus, CodeFromMenuFindsTheIndexOfTheId) {
    const CodeCase cases[] = {
        {"GetConditionCodeFromMenu", 26002, 2},  // no menu offers it, but its entry carries the id
        {"GetConditionCodeFromMenu", 26000, 0},
        {"GetConditionCodeFromMenu", 26017, 17},
        {"GetConditionCodeFromMenu", idPastTheEnd(26000, kExpectedConditions), -1},
        {"GetConditionCodeFromMenu", 25000, -1},           // an action's id
        {"GetConditionCodeFromMenu", 0x10000 + 26005, 5},  // taken as 16-bit
        {"GetActionCodeFromMenu", 25000, 0},
        {"GetActionCodeFromMenu", 25037, 37},
        {"GetActionCodeFromMenu", idPastTheEnd(25000, kExpectedActions), -1},
        {"GetActionCodeFromMenu", 27000, -1},
        {"GetExpressionCodeFromMenu", 27000, 0},
        {"GetExpressionCodeFromMenu", 27054, 54},
        {"GetExpressionCodeFromMenu", idPastTheEnd(27000, kExpectedExpressions), -1},
        {"GetExpressionCodeFromMenu", 0, -1},
        {"GetExpressionCodeFromMenu", 0xFFFFFFFF, -1},
    };
    for (const CodeCase& row : cases) {
        EXPECT_EQ(static_cast<int32_t>(library().call(row.codeExport, {0, row.menuId})), row.code)
            << row.codeExport << "(" << row.menuId << ")";
    }
}

// A text export's buffer: `size` bytes offered, then guard bytes; all filled with a mark first.
constexpr char kMark = '\x5A';
constexpr size_t kGuard = 16;

struct TextOutcome {
    std::optional<std::string> text;  // nothing written: the buffer kept its mark
    bool overran = false;             // a byte at or past `size` changed, or no zero within it
};

TextOutcome callText(const char* textExport, std::vector<uint32_t> leading, int32_t size) {
    std::vector<char> buffer(static_cast<size_t>(std::max(size, 0)) + kGuard, kMark);
    leading.push_back(word(buffer.data()));
    leading.push_back(static_cast<uint32_t>(size));
    const CheckedResult result =
        checkedStdcall(reinterpret_cast<const void*>(library().address(textExport)), leading.data(), leading.size());
    EXPECT_EQ(result.leftoverBytes, 0) << textExport;
    TextOutcome outcome;
    const size_t offered = static_cast<size_t>(std::max(size, 0));
    for (size_t at = offered; at < buffer.size(); ++at) {
        outcome.overran |= buffer[at] != kMark;
    }
    if (offered == 0 || buffer[0] == kMark) {
        return outcome;
    }
    const size_t length = strnlen(buffer.data(), offered);
    outcome.overran |= length == offered;
    outcome.text = std::string(buffer.data(), length);
    return outcome;
}

struct TextCase {
    const char* textExport;
    std::vector<uint32_t> leading;  // the values before the buffer
    int32_t size;
    const char* expected;  // null: nothing written
};

uint32_t countOf(const std::vector<ExpectedAce>& aces) {
    return static_cast<uint32_t>(aces.size());
}

TEST_F(EditorTexts, StringsTitlesAndParamsCopyWithinTheirBuffer) {
    const TextCase cases[] = {
        {"GetConditionString", {0, 2}, 256, "%o: On Popup Menu %0 Canceled"},
        {"GetConditionString", {0, 0x10002}, 256, "%o: On Popup Menu %0 Canceled"},  // a 16-bit code
        {"GetConditionString", {0, 0xFFFFFFFF}, 256, nullptr},
        {"GetConditionString", {0, countOf(kExpectedConditions)}, 256, nullptr},
        {"GetConditionString", {0, 2}, 5, "%o: "},
        {"GetConditionString", {0, 2}, 1, ""},
        {"GetConditionString", {0, 2}, 0, nullptr},
        {"GetActionString", {0, 37}, 256, "Set Background of %0 (Submenu %1) to Pattern %2"},
        {"GetActionString", {0, countOf(kExpectedActions)}, 256, nullptr},
        {"GetExpressionString", {0, 25}, 256, "LastPopupItem("},
        {"GetExpressionString", {0, countOf(kExpectedExpressions)}, 256, nullptr},
        {"GetConditionTitle", {0, 0, 0}, 256, "Error Code (Use -1 for Any Error)"},
        {"GetConditionTitle", {0, 0, 1}, 256, nullptr},
        {"GetConditionTitle", {0, 0, 0xFFFFFFFF}, 256, nullptr},
        {"GetConditionTitle", {0, countOf(kExpectedConditions), 0}, 256, nullptr},
        {"GetActionTitle", {0, 6, 4}, 256, "Position of New Item (To Append, Put -1 Here and 1 for the Next Param)"},
        {"GetActionTitle", {0, 6, 4}, 12, "Position of"},
        {"GetActionTitle", {0, 6, 6}, 256, "Keyboard Accelerator (Leave Blank for None)"},
        {"GetActionTitle", {0, 6, 7}, 256, nullptr},
        {"GetActionTitle", {0, 30, 0}, 256, nullptr},  // no parameters
        {"GetActionTitle", {0, 0xFFFFFFFF, 0}, 256, nullptr},
        {"GetExpressionParam", {0, 16, 2}, 256, "Item"},
        {"GetExpressionParam", {0, 50, 1}, 256, "Type XMouse Here"},
        {"GetExpressionParam", {0, 50, 1}, 5, "Type"},
        {"GetExpressionParam", {0, 16, 4}, 256, ""},
        {"GetExpressionParam", {0, 0, 0}, 256, ""},
        {"GetExpressionParam", {0, countOf(kExpectedExpressions), 0}, 256, ""},
        {"GetExpressionParam", {0, 0xFFFFFFFF, 0}, 256, ""},
    };
    for (size_t row = 0; row < std::size(cases); ++row) {
        const TextCase& c = cases[row];
        SCOPED_TRACE("row " + std::to_string(row) + ": " + c.textExport + ", size " + std::to_string(c.size));
        const TextOutcome outcome = callText(c.textExport, c.leading, c.size);
        EXPECT_FALSE(outcome.overran);
        if (c.expected) {
            EXPECT_EQ(outcome.text, std::optional<std::string>(c.expected));
        } else {
            EXPECT_EQ(outcome.text, std::nullopt);
        }
    }
}

TEST_F(EditorTexts, ExpressionTitleWritesNothingForAnyExpression) {
    for (uint32_t code = 0; code <= countOf(kExpectedExpressions); ++code) {
        EXPECT_EQ(callText("GetExpressionTitle", {0, code}, 256).text, std::nullopt) << "expression " << code;
    }
}

struct InfoCase {
    const char* infoExport;
    uint32_t code;
    std::vector<uint16_t> fromWord2;  // the index, flags, count, types and title ids
};

TEST_F(EditorTexts, InfoExportsPointAtWord2OfTheEntry) {
    const InfoCase cases[] = {
        {"GetActionInfos", 30, {30, 0, 0}},
        {"GetConditionInfos", 8, {8, 0x220, 4, 22, 22, 45, 45, 26009, 26010, 26011, 26012}},
        {"GetExpressionInfos", 16, {16, 1, 4, 3, 3, 1, 1, 0, 0, 0, 0}},
        {"GetExpressionInfos", 54, {54, 1, 0}},
    };
    for (const InfoCase& c : cases) {
        SCOPED_TRACE(std::string(c.infoExport) + "(" + std::to_string(c.code) + ")");
        const auto* words = reinterpret_cast<const uint16_t*>(library().call(c.infoExport, {0, c.code}));
        ASSERT_NE(words, nullptr);
        EXPECT_EQ(std::vector<uint16_t>(words, words + c.fromWord2.size()), c.fromWord2);
        EXPECT_EQ(words[-2], words[-1]) << "the menu id and the title id";
    }
    for (const char* infoExport : {"GetConditionInfos", "GetActionInfos", "GetExpressionInfos"}) {
        EXPECT_EQ(library().call(infoExport, {0, 0xFFFFFFFF}), 0u) << infoExport << ": no entry carries -1";
        EXPECT_EQ(library().call(infoExport, {0, 200}), 0u) << infoExport;
    }
}

TEST_F(EditorObject, DescriptionTextsAndHelpFile) {
    char buffers[5][256];
    std::memset(buffers, kMark, sizeof buffers);
    library().call("GetObjInfos",
                   {0, 0, word(buffers[0]), word(buffers[1]), word(buffers[2]), word(buffers[3]), word(buffers[4])});
    EXPECT_STREQ(buffers[0], "Tarnwick");
    EXPECT_STREQ(buffers[1], "Tarnwick developers");
    EXPECT_STREQ(buffers[2], "Copyright (C) 2026 Tarnwick developers");
    EXPECT_STREQ(buffers[3],
                 "Create and modify popup menus and menu bars with a wide range of customizational features.");
    EXPECT_EQ(std::strlen(buffers[3]), 90u);
    EXPECT_STREQ(buffers[4], "");
    for (const auto& buffer : buffers) {
        const size_t length = strnlen(buffer, sizeof buffer);
        for (size_t at = length + 1; at < sizeof buffer; ++at) {
            ASSERT_EQ(buffer[at], kMark) << "wrote past the text's end";
        }
    }
    const auto* help = reinterpret_cast<const char*>(library().call("GetHelpFileName", {}));
    ASSERT_NE(help, nullptr);
    EXPECT_STREQ(help, "Help\\Tarnwick\\Tarnwick.chm");
}

TEST_F(EditorObject, ObjectRectIs32By32FromItsCorner) {
    struct RectCase {
        RECT given;
        RECT expected;
    } const cases[] = {
        {{10, 20, 0, 0}, {10, 20, 42, 52}},
        {{-50, -10, 999, 999}, {-50, -10, -18, 22}},
        {{0, 0, 0, 0}, {0, 0, 32, 32}},
        {{INT_MIN, INT_MIN, 0, 0}, {INT_MIN, INT_MIN, INT_MIN + 32, INT_MIN + 32}},
        {{INT_MAX - 32, 7, 0, 0}, {INT_MAX - 32, 7, INT_MAX, 39}},
        // Near the end of the range the rectangle is cut rather than wrapped round.
        {{INT_MAX - 5, INT_MAX, 0, 0}, {INT_MAX - 5, INT_MAX, INT_MAX, INT_MAX}},
    };
    for (const RectCase& c : cases) {
        RECT rect = c.given;
        library().call("GetObjectRect", {0, word(&rect), 0, 0});
        SCOPED_TRACE("from (" + std::to_string(c.given.left) + ", " + std::to_string(c.given.top) + ")");
        EXPECT_EQ(rect.left, c.expected.left);
        EXPECT_EQ(rect.top, c.expected.top);
        EXPECT_EQ(rect.right, c.expected.right);
        EXPECT_EQ(rect.bottom, c.expected.bottom);
    }
}

TEST_F(EditorObject, GetPropertiesCallsTheEditorRoutineWithItsFiveValues) {
    const PropertiesOutcome outcome = callGetProperties(library(), 0x12345678);
    EXPECT_EQ(outcome.result, 1u);
    ASSERT_EQ(outcome.calls.size(), 1u);
    const EditorRoutineCall& call = outcome.calls.front();
    EXPECT_EQ(call.args[0], 0x12345678u) << "the edit data";
    EXPECT_EQ(call.args[1], 1u);
    EXPECT_NE(call.args[2], 0u) << "a property table";
    EXPECT_EQ(call.args[3], 1u);
    EXPECT_EQ(call.args[4], 1u);
    for (uint32_t property : call.propertyWords) {
        EXPECT_EQ(property, 0u);
    }
}

// The value of an export without a result is not checked; Library::call reports a stack that the
// export left unbalanced.
struct StubCase {
    const char* name;
    size_t argCount;
    std::optional<uint32_t> result;
};

TEST_F(EditorObject, StubsTakeTheirArgumentsAndAnswer) {
    const StubCase stubs[] = {
        {"CreateObject", 3, 0},
        {"GetPropValue", 3, 0},
        {"GetPropCheck", 3, 0},
        {"GetPropCreateParam", 3, 0},
        {"EditProp", 3, 0},
        {"IsPropEnabled", 3, 1},
        {"ReleaseProperties", 3, {}},
        {"UnloadObject", 3, {}},
        {"PrepareToWriteObject", 3, {}},
        {"CreateFromFile", 3, {}},
        {"DuplicateObject", 3, {}},
        {"SetTextAlignment", 3, {}},
        {"SetTextClr", 3, {}},
        {"SetPropValue", 4, {}},
        {"SetPropCheck", 4, {}},
        {"ReleasePropCreateParam", 4, {}},
        {"PutObject", 4, {}},
        {"RemoveObject", 4, {}},
        {"UpdateFileNames", 4, {}},
        {"EditObject", 4, 1},
        {"SetTextFont", 4, 1},
        {"GetTextFont", 5, 1},
        {"IsTransparent", 5, 0},
        {"UsesFile", 2, 0},
        {"GetTextCaps", 2, 0},
        {"GetTextAlignment", 2, 0},
        {"GetTextClr", 2, 0},
        {"UpdateEditStructure", 2, 0},
        {"LoadObject", 4, 0},
        {"GetFilters", 4, 0},
        {"GetDependencies", 0, 0},
        {"GetParameterString", 5, {}},
        {"InitParameter", 3, {}},
        {"EditParameter", 3, {}},
    };
    ViolationCollector violations;
    for (const StubCase& stub : stubs) {
        const std::vector<uint32_t> args(stub.argCount, 0);
        const CheckedResult result =
            checkedStdcall(reinterpret_cast<const void*>(library().address(stub.name)), args.data(), args.size());
        EXPECT_EQ(result.leftoverBytes, 0) << stub.name << " takes " << stub.argCount << " arguments";
        if (stub.result) {
            EXPECT_EQ(result.value, *stub.result) << stub.name;
        }
    }
}

// The host names ACEs by their menu titles or paths, and expressions also by keyword.
TEST_F(EditorLookup, TitlesPathsAndKeywordsNameTheirAces) {
    struct LookupCase {
        AceKind kind;
        const char* name;
        int index;  // -1: the host refuses the name
    } const cases[] = {
        {AceKind::Action, "Add Item", 6},
        {AceKind::Action, "Create/Delete Items/Add Item", 6},
        {AceKind::Action, "From Bitmap/Bank", 27},
        {AceKind::Action, "Set Item Icon/From Bitmap/Bank", 27},
        {AceKind::Action, "Bank", -1},
        {AceKind::Action, "Item Icons/Set Check Icons", 29},
        {AceKind::Action, "Icon Bank/Set Check Icons", -1},
        {AceKind::Condition, "On Error", 0},
        {AceKind::Condition, "Item has Icon/Checked Icon", 11},
        {AceKind::Expression, "LastPopupItem(", 25},
        {AceKind::Expression, "LastPopupItem", 25},
        {AceKind::Expression, "Last Selected Item", 25},
        {AceKind::Expression, "Left Side", -1},  // twice in the expression menu
        {AceKind::Expression, "Exclusion Rectangle/Left Side", 4},
        {AceKind::Expression, "Stored Menus/Exclusion Rectangle/Bottom Side", 7},
        {AceKind::Expression, "Item Rectangle/Left Side", 19},
        {AceKind::Expression, "Item Rectangle/Bottom Side", 22},
        {AceKind::Expression, "ExcRectTop(", 5},
        {AceKind::Expression, "Rectangle/Left Side", -1},  // not a whole title
        {AceKind::Expression, "Close", 37},
    };
    const Vocabulary& vocabulary = host.vocabulary();
    for (const LookupCase& c : cases) {
        SCOPED_TRACE(std::string(kindName(c.kind)) + " \"" + c.name + "\"");
        if (c.index < 0) {
            EXPECT_THROW(vocabulary.find(c.kind, c.name), HostError);
        } else {
            EXPECT_EQ(vocabulary.find(c.kind, c.name).index, c.index);
        }
    }
}

// Every titled ACE answers to its full path, and to its bare title unless another ACE of its kind
// has the same title.
TEST_F(EditorLookup, EveryTitledAceAnswersToItsPath) {
    const Vocabulary& vocabulary = host.vocabulary();
    for (const MenuCase& menuCase : kMenus) {
        for (const AceMenuItem& item : readAceMenu(library(), menuCase.kind)) {
            const std::string path = joinPath(item.submenus, item.title);
            EXPECT_EQ(vocabulary.find(menuCase.kind, path).index, item.code) << path;
        }
    }
}

TEST_F(EditorLookup, ObjectsCallAcesByTitleAndKeyword) {
    HostedObject obj;
    obj.act("Create Popup Menu", "File");
    obj.act("Add Item", 10, "Open", "File", "", -1, 1, "Ctrl+O");
    EXPECT_EQ(obj.exprInt("Total Menu Items", "File", ""), 1);
    EXPECT_EQ(obj.exprText("ItemText$(", "File", "", 10, 0), "Open");
    EXPECT_EQ(obj.exprInt("Exclusion Rectangle/Left Side", "File"), 0);
}

}  // namespace
}  // namespace tarnwick::host
