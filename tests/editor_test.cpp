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

// The library's exports take every argument as a 32-bit word, and pointers to buffers and
// rectangles are passed in this form. The object pointed to must outlive the call.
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

// GetMenuItemID answers -1 for an item that opens a submenu, which is this value as a UINT, so a
// walked entry can be compared with it directly.
constexpr UINT kSubmenu = 0xFFFFFFFF;
// A placeholder and never a real menu id: menuOfThisBuild replaces it in a copy of the table
// before anything is compared.
constexpr UINT kAce = 1;  // the id of the ACE the item names

// One entry of a menu in walking order: the submenus above it joined with "/", its text (null for
// a separator) and its identifier: kSubmenu for a submenu, 0 for a separator, and for an item the
// menu id of the ACE it offers (kAce), found in the expected vocabulary by its title, or, where
// several expressions share the title, by the keyword given.
struct ExpectedEntry {
    // Empty for the entries at the top level. An entry's own title is not part of its path, so
    // "Item has Icon" has the path "Stored Menus" or "Menu Items" of the submenu that holds it.
    const char* path;
    const char* text;
    UINT id;
    const char* keyword = nullptr;
};

// The rows follow the walk depth first: a submenu's own row, then everything inside it, then its
// next sibling. Moving an item in the menu therefore means moving its row here, and the separators
// count as rows of their own.
const ExpectedEntry kFixedConditionMenu[] = {
    {"", "Stored Menus", kSubmenu},
    {"Stored Menus", "Menu Exists", kAce},
    {"Stored Menus", "Submenu Exists", kAce},
    {"Stored Menus", nullptr, 0},
    {"Stored Menus", "Menu is Popup", kAce},
    {"Stored Menus", nullptr, 0},
    {"Stored Menus", "Menu Auto-Dismisses", kAce},
    {"Stored Menus", "Menu is Modeless", kAce},
    {"", "Menu Items", kSubmenu},
    {"Menu Items", "Item is Enabled", kAce},
    {"Menu Items", "Item is Checked", kAce},
    {"Menu Items", "Item has Icon", kSubmenu},
    {"Menu Items/Item has Icon", "Item Icon", kAce},
    {"Menu Items/Item has Icon", "Checked Icon", kAce},
    {"Menu Items/Item has Icon", "Unchecked Icon", kAce},
    {"", "Popup Menus", kSubmenu},
    {"Popup Menus", "On Popup Item Selected", kAce},
    {"Popup Menus", "On Item Right-Clicked", kAce},
    {"Popup Menus", nullptr, 0},
    {"Popup Menus", "Popup is Open", kAce},
    {"", "Application Menus", kSubmenu},
    {"Application Menus", "On Menu Bar Item Selected", kAce},
    {"Application Menus", "On Window Menu Item Selected", kAce},
    {"", nullptr, 0},
    {"", "Miscellaneous", kSubmenu},
    {"Miscellaneous", "On Item Rollover", kAce},
    {"", "Error Handling", kSubmenu},
    {"Error Handling", "On Error", kAce},
};

// A title may itself contain "/", as "From Bitmap/Bank" does, and so may a submenu's, as in
// "Create/Delete Menus". A path is therefore compared as a whole string and never split at its
// slashes.
const ExpectedEntry kFixedActionMenu[] = {
    {"", "Create/Delete Menus", kSubmenu},
    {"Create/Delete Menus", "Create Popup Menu", kAce},
    {"Create/Delete Menus", "Create Menu Bar", kAce},
    {"Create/Delete Menus", nullptr, 0},
    {"Create/Delete Menus", "Delete Menu", kAce},
    {"Create/Delete Menus", "Delete All Menus", kAce},
    {"", "Create/Delete Items", kSubmenu},
    {"Create/Delete Items", "Add Item", kAce},
    {"Create/Delete Items", "Add Submenu", kAce},
    {"Create/Delete Items", "Add Separator", kAce},
    {"Create/Delete Items", "Add Line Break", kAce},
    {"Create/Delete Items", nullptr, 0},
    {"Create/Delete Items", "Delete Item", kAce},
    {"", nullptr, 0},
    {"", "Manage Stored Menus", kSubmenu},
    {"Manage Stored Menus", "Set Default Item", kAce},
    {"Manage Stored Menus", "Set Background Color", kSubmenu},
    {"Manage Stored Menus/Set Background Color", "Solid Color", kAce},
    {"Manage Stored Menus/Set Background Color", "Bitmap Pattern", kAce},
    {"Manage Stored Menus", "Set Auto-Dismiss", kAce},
    {"Manage Stored Menus", "Set Modality", kAce},
    {"Manage Stored Menus", "Set Checkmark Space", kAce},
    {"Manage Stored Menus", "Set Maximum Height", kAce},
    {"Manage Stored Menus", "Exclusion Rectangle", kSubmenu},
    {"Manage Stored Menus/Exclusion Rectangle", "Set Exclusion Rectangle", kAce},
    {"Manage Stored Menus/Exclusion Rectangle", "Remove Exclusion Rectangle", kAce},
    {"", "Manage Menu Items", kSubmenu},
    {"Manage Menu Items", "Set Text", kAce},
    {"Manage Menu Items", "Set ID", kAce},
    {"Manage Menu Items", nullptr, 0},
    {"Manage Menu Items", "Set Enabled", kAce},
    {"Manage Menu Items", "Set Check", kAce},
    {"Manage Menu Items", "Set Radio Check", kAce},
    {"Manage Menu Items", "Set Highlight", kAce},
    {"Manage Menu Items", nullptr, 0},
    {"Manage Menu Items", "Item Icons", kSubmenu},
    {"Manage Menu Items/Item Icons", "Icon Bank", kSubmenu},
    {"Manage Menu Items/Item Icons/Icon Bank", "Add to Bank", kAce},
    {"Manage Menu Items/Item Icons/Icon Bank", "Remove from Bank", kAce},
    {"Manage Menu Items/Item Icons/Icon Bank", "Clear Bank", kAce},
    {"Manage Menu Items/Item Icons", nullptr, 0},
    {"Manage Menu Items/Item Icons", "Set Item Icon", kSubmenu},
    {"Manage Menu Items/Item Icons/Set Item Icon", "From OS Icon", kAce},
    {"Manage Menu Items/Item Icons/Set Item Icon", "From Bitmap/Bank", kAce},
    {"Manage Menu Items/Item Icons/Set Item Icon", nullptr, 0},
    {"Manage Menu Items/Item Icons/Set Item Icon", "Remove Item Icon", kAce},
    {"Manage Menu Items/Item Icons", "Set Check Icons", kAce},
    {"", nullptr, 0},
    {"", "Popup Menus", kSubmenu},
    {"Popup Menus", "Display Popup Menu", kAce},
    {"Popup Menus", "Close Popup Menu", kAce},
    {"", "Application Menus", kSubmenu},
    {"Application Menus", "Load Menu Bar", kAce},
    {"Application Menus", "Assign Menu Bar", kAce},
    {"Application Menus", "Remove Menu Bar", kAce},
    {"Application Menus", nullptr, 0},
    {"Application Menus", "Load Window Menu", kAce},
    {"Application Menus", "Revert Window Menu", kAce},
    {"", nullptr, 0},
};

// The four side titles occur in both rectangle submenus, so their rows carry a keyword, with its
// opening parenthesis, to tell them apart. Without it menuIdOf would find two expressions for
// "Left Side" and answer 0.
const ExpectedEntry kFixedExpressionMenu[] = {
    {"", "Stored Menus", kSubmenu},
    {"Stored Menus", "Default Item", kAce},
    {"Stored Menus", "Checkmark Space", kAce},
    {"Stored Menus", "Maximum Height", kAce},
    {"Stored Menus", "Exclusion Rectangle", kSubmenu},
    {"Stored Menus/Exclusion Rectangle", "Left Side", kAce, "ExcRectLeft("},
    {"Stored Menus/Exclusion Rectangle", "Top Side", kAce, "ExcRectTop("},
    {"Stored Menus/Exclusion Rectangle", "Right Side", kAce, "ExcRectRight("},
    {"Stored Menus/Exclusion Rectangle", "Bottom Side", kAce, "ExcRectBottom("},
    {"Stored Menus", nullptr, 0},
    {"Stored Menus", "Stored Menu at", kAce},
    {"Stored Menus", "Stored Submenu at", kAce},
    {"Stored Menus", nullptr, 0},
    {"Stored Menus", "Total Stored Menus", kAce},
    {"Stored Menus", "Total Menu Items", kAce},
    {"Stored Menus", "Item Grand Total", kAce},
    {"Stored Menus", "Total Submenus", kAce},
    {"", "Menu Items", kSubmenu},
    {"Menu Items", "ID to Position", kAce},
    {"Menu Items", "Position to ID", kAce},
    {"Menu Items", nullptr, 0},
    {"Menu Items", "Text of Item", kAce},
    {"Menu Items", "Accelerator Text", kAce},
    {"Menu Items", "Item Type", kAce},
    {"Menu Items", "Contained Submenu", kAce},
    {"Menu Items", nullptr, 0},
    {"Menu Items", "Item Rectangle", kSubmenu},
    {"Menu Items/Item Rectangle", "Left Side", kAce, "ItemRectLeft("},
    {"Menu Items/Item Rectangle", "Top Side", kAce, "ItemRectTop("},
    {"Menu Items/Item Rectangle", "Right Side", kAce, "ItemRectRight("},
    {"Menu Items/Item Rectangle", "Bottom Side", kAce, "ItemRectBottom("},
    {"Menu Items", "Item at Point", kAce},
    {"", "Popup Menus", kSubmenu},
    {"Popup Menus", "Last Selected Item", kAce},
    {"Popup Menus", "Last Popup Menu", kAce},
    {"Popup Menus", nullptr, 0},
    {"Popup Menus", "Last Right-Clicked Item", kAce},
    {"Popup Menus", "Last Right-Clicked Menu", kAce},
    {"", "Application Menus", kSubmenu},
    {"Application Menus", "Last Selected Menu Bar Item", kAce},
    {"Application Menus", "Last Selected Window Menu Item", kAce},
    {"", nullptr, 0},
    {"", "OS Item Icons", kSubmenu},
    {"OS Item Icons", "Window Menu Close Button", kAce},
    {"OS Item Icons", "Window Menu Minimize Button", kAce},
    {"OS Item Icons", "Window Menu Maximize Button", kAce},
    {"OS Item Icons", "Window Menu Restore Button", kAce},
    {"OS Item Icons", nullptr, 0},
    {"OS Item Icons", "Menu Bar Close Button", kAce},
    {"OS Item Icons", "MB Close Button, Disabled", kAce},
    {"OS Item Icons", "Menu Bar Minimize Button", kAce},
    {"OS Item Icons", "MB Minimize Button, Disabled", kAce},
    {"OS Item Icons", "Menu Bar Restore Button", kAce},
    {"", "Window Menu IDs", kSubmenu},
    {"Window Menu IDs", "Close", kAce},
    {"Window Menu IDs", "Minimize", kAce},
    {"Window Menu IDs", "Maximize", kAce},
    {"Window Menu IDs", "Restore", kAce},
    {"Window Menu IDs", "Move", kAce},
    {"Window Menu IDs", "Size", kAce},
    {"Window Menu IDs", nullptr, 0},
    {"Window Menu IDs", "Next Window", kAce},
    {"Window Menu IDs", "Previous Window", kAce},
    {"Window Menu IDs", "Start Menu", kAce},
    {"Window Menu IDs", "Screensaver", kAce},
    {"", nullptr, 0},
    {"", "Miscellaneous", kSubmenu},
    {"Miscellaneous", "Last Rolled-Over Item", kAce},
    {"Miscellaneous", "Menu of Rolled-Over Item", kAce},
    {"Miscellaneous", nullptr, 0},
    {"Miscellaneous", "Convert Frame to Screen X", kAce},
    {"Miscellaneous", "Convert Frame to Screen Y", kAce},
    {"", "Error Handling", kSubmenu},
    {"Error Handling", "Error Number", kAce},
    {"Error Handling", "Error String", kAce},
    {"", nullptr, 0},
};

// The expected vocabulary's menu id of the ACE an item names, 0 when it names none or several.
UINT menuIdOf(const std::vector<ExpectedAce>& aces, const ExpectedEntry& entry) {
    // Example: "Left Side" alone matches two expressions, so the answer is 0; with the keyword
    // "ExcRectLeft(" one match is left and its id is returned. An entry must have a text here,
    // since strcmp can't take the null of a separator.
    UINT found = 0;
    int matches = 0;
    for (const ExpectedAce& ace : aces) {
        // An ACE without a title has no menu item and is passed over before strcmp would read its
        // null pointer.
        if (ace.title && std::strcmp(ace.title, entry.text) == 0 &&
            (!entry.keyword || std::strcmp(ace.display, entry.keyword) == 0)) {
            found = ace.menuId;
            ++matches;
        }
    }
    // Zero is also a separator's id, but a separator has no text. TreesAreAsListed uses that to
    // tell a failed lookup from a genuine separator.
    return matches == 1 ? found : 0;
}

// The whole tree of this build, with the items' ids from the vocabulary: the fixed tree, then, in
// Tarnwick with extras, the submenu "Extras", which offers every titled extra in index order.
template <size_t N>
std::vector<ExpectedEntry> menuOfThisBuild(const ExpectedEntry (&fixed)[N],
                                           const std::vector<ExpectedAce>& fixedAces,
                                           const std::vector<ExpectedAce>& extras) {
    // A copy, so that the fixed table keeps its kAce marks while the ids are filled in.
    std::vector<ExpectedEntry> entries(std::begin(fixed), std::end(fixed));
    for (ExpectedEntry& entry : entries) {
        if (entry.id == kAce) {
            entry.id = menuIdOf(fixedAces, entry);
        }
    }
    // An ordinary `if`, so the code for the extras compiles in both builds. In a build without
    // them the table is the fixed one, including the separator that closes the action and
    // expression tables.
    if (TARNWICK_EXTRAS) {
        entries.push_back({"", "Extras", kSubmenu});
        for (const ExpectedAce& extra : extras) {
            if (extra.title) {
                // Extras bring their id straight from the vocabulary and need no search by title,
                // so two extras with one title would still get their own ids.
                entries.push_back({"Extras", extra.title, extra.menuId});
            }
        }
    }
    return entries;
}

// These three are built when the program starts, in the order written. kMenus stores their data
// pointers and sizes, so it has to stay below them, and the vectors must not change afterwards;
// const sees to that.
const std::vector<ExpectedEntry> kConditionMenu =
    menuOfThisBuild(kFixedConditionMenu, kFixedConditions, kExtraConditions);
const std::vector<ExpectedEntry> kActionMenu = menuOfThisBuild(kFixedActionMenu, kFixedActions, kExtraActions);
const std::vector<ExpectedEntry> kExpressionMenu =
    menuOfThisBuild(kFixedExpressionMenu, kFixedExpressions, kExtraExpressions);

// Ties an ACE kind to the export that returns its menu and to the rows expected in it. The rows
// are borrowed from the vectors above and not owned.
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

// Asks the library for a menu as the host does. The handle belongs to the caller, who has to
// destroy it; it is null when the library failed.
HMENU menuFrom(const char* menuExport) {
    return reinterpret_cast<HMENU>(static_cast<uintptr_t>(library().call(menuExport, {0, 0, 0})));
}

// The returned menu and every submenu below it.
std::set<HMENU> menusOfTree(HMENU menu) {
    std::set<HMENU> menus = {menu};
    for (int position = 0, count = GetMenuItemCount(menu); position < count; ++position) {
        if (HMENU submenu = GetSubMenu(menu, position)) {
            // merge moves the entries out of the temporary set of the level below, so each level
            // adds its menus without copying them.
            menus.merge(menusOfTree(submenu));
        }
    }
    return menus;
}

// The menus that the library made since the last spy.clear(), oldest first, including those it has
// destroyed again. A failed creation has the result 0 and is left out, as there is nothing to look
// for afterwards.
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
        // Runs to the longer of the two lists, so that a missing entry and a surplus one each show
        // up as a failure with their row number.
        for (size_t row = 0; row < std::max(walked.size(), menuCase.count); ++row) {
            if (row >= walked.size() || row >= menuCase.count) {
                ADD_FAILURE() << "row " << row << ": " << (row >= walked.size() ? "missing" : "extra") << " entry";
                // Skips the comparison, which would read past the end of the shorter list.
                continue;
            }
            const ExpectedEntry& expected = menuCase.entries[row];
            const MenuEntry& entry = walked[row];
            SCOPED_TRACE("row " + std::to_string(row) + ": " + expected.path + " / " +
                         (expected.text ? expected.text : "separator"));
            // A row with a text and the id 0 got no id from menuIdOf. It is reported here on its
            // own, so that a mistake in the table doesn't look like a wrong id in the menu.
            EXPECT_FALSE(expected.text && expected.id == 0) << "the row names no ACE of the vocabulary, or several";
            EXPECT_EQ(entry.path(), expected.path);
            EXPECT_EQ(entry.isSeparator, expected.text == nullptr);
            EXPECT_EQ(entry.isSubmenu, expected.id == kSubmenu);
            EXPECT_EQ(entry.text, expected.text ? expected.text : "");
            EXPECT_EQ(entry.id, expected.id);
            if (!entry.isSubmenu && !entry.isSeparator) {
                // State 0 is MF_ENABLED together with MF_UNCHECKED, both of which have the value
                // 0.
                EXPECT_EQ(entry.state, 0u) << "an item is enabled and unchecked";
            }
        }
        DestroyMenu(menu);
    }
}

// Every ACE with a title has exactly one item, carrying its title, and its id maps back to it;
// condition 2 has none.
TEST_F(EditorMenus, EveryTitledAceHasOneItemThatMapsBack) {
    // Indexed below with the value of AceKind, so the order must be conditions, actions,
    // expressions.
    const std::vector<ExpectedAce>* expected[3] = {&kExpectedConditions, &kExpectedActions, &kExpectedExpressions};
    for (const MenuCase& menuCase : kMenus) {
        SCOPED_TRACE(menuCase.menuExport);
        const std::vector<AceMenuItem> items = readAceMenu(library(), menuCase.kind);
        for (const ExpectedAce& ace : *expected[static_cast<int>(menuCase.kind)]) {
            int found = 0;
            for (const AceMenuItem& item : items) {
                if (item.menuId == ace.menuId) {
                    ++found;
                    // For an ACE without a title any item with its id is wrong; "(none)" then
                    // makes the message show the title that was found.
                    EXPECT_EQ(item.title, ace.title ? ace.title : "(none)") << "index " << ace.index;
                    EXPECT_EQ(item.code, ace.index);
                }
            }
            // Counting catches an ACE that is offered twice as well as one that is missing, which
            // a plain search would not.
            EXPECT_EQ(found, ace.title ? 1 : 0) << "index " << ace.index;
        }
    }
}

// The export builds one tree, copies it into a popup menu and destroys the first. The spy's
// records show both halves: which menus were made, and which of them are still alive once the
// export has returned.
TEST_F(EditorMenus, TheBuiltTreeIsDestroyedAndOnlyTheCopyIsHandedOut) {
    for (const MenuCase& menuCase : kMenus) {
        SCOPED_TRACE(menuCase.menuExport);
        spy.clear();
        HMENU menu = menuFrom(menuCase.menuExport);
        ASSERT_TRUE(IsMenu(menu));
        const std::vector<HMENU> created = menusCreated(spy);
        ASSERT_FALSE(created.empty());
        // The popup handed out is made before the tree it is copied from, so it must be the oldest
        // creation on record.
        EXPECT_EQ(created.front(), menu) << "the result is the first popup menu made";
        EXPECT_EQ(spy.calls("CreatePopupMenu").front().result, word(menu));

        // The built tree starts with its root, the one CreateMenu; destroying it takes its submenus.
        ASSERT_EQ(spy.count("CreateMenu"), 1u);
        const uint32_t builtRoot = spy.calls("CreateMenu").front().result;
        ASSERT_EQ(spy.count("DestroyMenu"), 1u);
        // One DestroyMenu on the built root is enough, because the submenus linked to it go with
        // it.
        EXPECT_EQ(spy.calls("DestroyMenu").front().arg(0), builtRoot);

        const std::set<HMENU> handedOut = menusOfTree(menu);
        // For the condition menu without extras that is a root and 7 submenus, 8 menus handed out,
        // so 16 must have been created.
        EXPECT_EQ(created.size(), 2 * handedOut.size()) << "the built tree and its copy have the same shape";
        for (HMENU made : created) {
            // Checked both ways: a menu that is alive must belong to the tree handed out, and one
            // that isn't in it must be gone.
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
    // 20 rounds of 3 menus with 2 trees each make 120 roots alone. The submenus push the number
    // above it, so the test can't pass on an empty record.
    EXPECT_GT(created.size(), 20u * 3 * 2);
    for (HMENU made : created) {
        EXPECT_FALSE(IsMenu(made)) << "menu " << made << " is still alive";
    }
}

// A Windows failure anywhere in the building or the copying gives no menu and leaves none behind.
TEST_F(EditorMenus, AFailureGivesNoMenuAndLeavesNoneBehind) {
    struct FailureCase {
        const char* function;
        // Counts the calls of this one function from the moment the failure is armed, which is why
        // the records and failures are cleared before each case.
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
            // GetMenuState reports failure with -1, as 0 is a valid state; the other functions
            // listed here fail with 0.
            spy.failCall(failure.function, failure.nth, failure.function == std::string("GetMenuState") ? -1 : 0,
                         ERROR_NOT_ENOUGH_MEMORY);
            HMENU menu = menuFrom(menuCase.menuExport);
            // A failure still pending was never met, so the export succeeded and returned a real
            // menu. The case says nothing about this tree, and the menu still has to be destroyed.
            if (spy.pendingFailures() != 0) {
                spy.clearFailures();  // this tree needs fewer such calls
                DestroyMenu(menu);
                continue;
            }
            EXPECT_EQ(menu, nullptr);
            // Both the half-built tree and the half-made copy must be gone, including submenus
            // that were created but perhaps not yet linked to a parent.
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

// An id leads to an index only in the table of its own kind. The id is cut to 16 bits first:
// 0x10000 + 26005 becomes 26005 and gives 5, while 0xFFFFFFFF becomes 65535, which no entry
// carries.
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
        // The export's result arrives as an unsigned word; the cast turns 0xFFFFFFFF back into -1.
        EXPECT_EQ(static_cast<int32_t>(library().call(row.codeExport, {0, row.menuId})), row.code)
            << row.codeExport << "(" << row.menuId << ")";
    }
}

// A text export's buffer: `size` bytes offered, then guard bytes; all filled with a mark first.
constexpr char kMark = '\x5A';
// How far past the offered size a stray write is noticed.
constexpr size_t kGuard = 16;

struct TextOutcome {
    // An empty string and no value are different outcomes: with a size of 1 the export writes just
    // the terminating zero, and with a size of 0 it writes nothing at all.
    std::optional<std::string> text;  // nothing written: the buffer kept its mark
    bool overran = false;             // a byte at or past `size` changed, or no zero within it
};

// Calls a text export with a marked buffer and tells afterwards what was written and whether it
// stayed inside. `leading` is taken by value because the buffer's address and size are appended to
// it, as the last two arguments of every export tested this way.
TextOutcome callText(const char* textExport, std::vector<uint32_t> leading, int32_t size) {
    // A size of 0 or less still allocates the guard bytes, so the export gets a valid pointer and
    // a write through it is seen.
    std::vector<char> buffer(static_cast<size_t>(std::max(size, 0)) + kGuard, kMark);
    leading.push_back(word(buffer.data()));
    leading.push_back(static_cast<uint32_t>(size));
    const CheckedResult result =
        checkedStdcall(reinterpret_cast<const void*>(library().address(textExport)), leading.data(), leading.size());
    // Not zero when the export removes a different number of argument bytes from the stack than
    // were passed.
    EXPECT_EQ(result.leftoverBytes, 0) << textExport;
    TextOutcome outcome;
    const size_t offered = static_cast<size_t>(std::max(size, 0));
    for (size_t at = offered; at < buffer.size(); ++at) {
        outcome.overran |= buffer[at] != kMark;
    }
    // An untouched first byte counts as nothing written, so this works only for texts that don't
    // begin with the mark itself.
    if (offered == 0 || buffer[0] == kMark) {
        return outcome;
    }
    const size_t length = strnlen(buffer.data(), offered);
    // strnlen returns `offered` when it finds no zero, which means the text was not terminated
    // inside the buffer.
    outcome.overran |= length == offered;
    outcome.text = std::string(buffer.data(), length);
    return outcome;
}

struct TextCase {
    const char* textExport;
    // A text export takes two of these, a title or parameter export a third one for the
    // parameter's index.
    std::vector<uint32_t> leading;  // the values before the buffer
    int32_t size;
    const char* expected;  // null: nothing written
};

// Codes start at 0, so the number of ACEs is also the first code that names none.
uint32_t countOf(const std::vector<ExpectedAce>& aces) {
    return static_cast<uint32_t>(aces.size());
}

// Size includes the terminating zero: a size of 5 leaves "%o: " with four characters, and 12
// leaves the eleven of "Position of". For an unknown code or parameter the strings and titles
// write nothing, while GetExpressionParam writes an empty string. Action 6 has seven parameters,
// so index 6 is its last and 7 is refused.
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
            // Both sides are optionals, so an export that wrote nothing fails here as a missing
            // value and not as an empty text.
            EXPECT_EQ(outcome.text, std::optional<std::string>(c.expected));
        } else {
            EXPECT_EQ(outcome.text, std::nullopt);
        }
    }
}

TEST_F(EditorTexts, ExpressionTitleWritesNothingForAnyExpression) {
    // The limit is included on purpose, so the first code past the last expression is asked for
    // too.
    for (uint32_t code = 0; code <= countOf(kExpectedExpressions); ++code) {
        EXPECT_EQ(callText("GetExpressionTitle", {0, code}, 256).text, std::nullopt) << "expression " << code;
    }
}

struct InfoCase {
    const char* infoExport;
    uint32_t code;
    // Example, condition 8: index 8, flags 0x220, 4 parameters, then their four types 22, 22, 45,
    // 45 and their four title ids 26009 to 26012. That makes 3 + 2 * 4 = 11 words; an ACE without
    // parameters ends after the first three.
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
        // The pointer leads into the library's own table, at the third word of the entry.
        const auto* words = reinterpret_cast<const uint16_t*>(library().call(c.infoExport, {0, c.code}));
        // Fatal, because the next lines read through the pointer on both sides of where it points.
        ASSERT_NE(words, nullptr);
        EXPECT_EQ(std::vector<uint16_t>(words, words + c.fromWord2.size()), c.fromWord2);
        // The two words ahead of the returned address belong to the same entry, which is why
        // reading backwards from it is valid here.
        EXPECT_EQ(words[-2], words[-1]) << "the menu id and the title id";
    }
    for (const char* infoExport : {"GetConditionInfos", "GetActionInfos", "GetExpressionInfos"}) {
        // The answer is a null pointer. 200 stands for a code beyond the tables, 0xFFFFFFFF for
        // one that is cut to 65535 or taken as -1.
        EXPECT_EQ(library().call(infoExport, {0, 0xFFFFFFFF}), 0u) << infoExport << ": no entry carries -1";
        EXPECT_EQ(library().call(infoExport, {0, 200}), 0u) << infoExport;
    }
}

TEST_F(EditorObject, DescriptionTextsAndHelpFile) {
    // One buffer for each text, filled with the mark so that the loop below can see every byte
    // that was written after a terminating zero.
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
        // Starts one past the zero. An export that padded the rest of the buffer would fail here,
        // although the texts compare equal.
        for (size_t at = length + 1; at < sizeof buffer; ++at) {
            ASSERT_EQ(buffer[at], kMark) << "wrote past the text's end";
        }
    }
    const auto* help = reinterpret_cast<const char*>(library().call("GetHelpFileName", {}));
    // Returned as a pointer and not copied into a buffer, so it is checked before it is read as a
    // string.
    ASSERT_NE(help, nullptr);
    EXPECT_STREQ(help, "Help\\Tarnwick\\Tarnwick.chm");
}

// Only left and top are input; right and bottom are overwritten, as the row given 999 and 999
// shows: -50 + 32 = -18 and -10 + 32 = 22. INT_MAX - 32 is the largest left side that still gets
// the full width, ending exactly at INT_MAX, and from INT_MAX - 5 the width is cut to 5.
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
        // A copy, since the export writes into the rectangle and the table is const.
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
    // Fatal, as front() needs a recorded call; it also refuses a second call of the editor
    // routine.
    ASSERT_EQ(outcome.calls.size(), 1u);
    const EditorRoutineCall& call = outcome.calls.front();
    EXPECT_EQ(call.args[0], 0x12345678u) << "the edit data";
    EXPECT_EQ(call.args[1], 1u);
    EXPECT_NE(call.args[2], 0u) << "a property table";
    EXPECT_EQ(call.args[3], 1u);
    EXPECT_EQ(call.args[4], 1u);
    // The property table is there but its words are all zero, so it lists nothing.
    for (uint32_t property : call.propertyWords) {
        EXPECT_EQ(property, 0u);
    }
}

// The value of an export without a result is not checked; Library::call reports a stack that the
// export left unbalanced.
struct StubCase {
    const char* name;
    // The number of 32-bit words the export takes. For an export with a result the expected value
    // follows; an empty one means that nothing is compared.
    size_t argCount;
    std::optional<uint32_t> result;
};

// Under stdcall the called function removes its own arguments, 12 bytes for three of them. A stub
// declared with a different number would leave the caller's stack shifted, and leftoverBytes shows
// it before the answer is compared.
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
        // All arguments are zero, pointers included, so each stub has to give its answer without
        // reading through any of them.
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
            // An unknown name and an ambiguous one end in the same exception, so both kinds of row
            // carry -1.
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
        // The items come from the library's real menu and not from the expected tables, so every
        // path tried here is one that the host can meet.
        for (const AceMenuItem& item : readAceMenu(library(), menuCase.kind)) {
            // The full path settles titles that repeat within a kind, such as the two "Left Side"
            // items.
            const std::string path = joinPath(item.submenus, item.title);
            EXPECT_EQ(vocabulary.find(menuCase.kind, path).index, item.code) << path;
        }
    }
}

// Names ACEs in every accepted form on a real object: a title, a keyword with its parenthesis, and
// a path. It shows that the lookup leads to a call that takes effect, and not just to the right
// index.
TEST_F(EditorLookup, ObjectsCallAcesByTitleAndKeyword) {
    HostedObject obj;
    obj.act("Create Popup Menu", "File");
    // Position -1 with method 1 appends the item, so it also works on this still empty menu.
    obj.act("Add Item", 10, "Open", "File", "", -1, 1, "Ctrl+O");
    EXPECT_EQ(obj.exprInt("Total Menu Items", "File", ""), 1);
    // The last argument 0 makes 10 an identifier. As a position it would point past the single
    // item of this menu.
    EXPECT_EQ(obj.exprText("ItemText$(", "File", "", 10, 0), "Open");
    // The menu was given no exclusion rectangle, so its left side reads 0.
    EXPECT_EQ(obj.exprInt("Exclusion Rectangle/Left Side", "File"), 0);
}

}  // namespace
}  // namespace tarnwick::host
