// What is wrong with a menu's shortcuts (Tarnwick with extras): ShortcutProblems$ for accelerator
// texts the shortcuts cannot read and keys that two enabled items name, in the menu and its
// submenus; and the condition "Shortcuts are Enabled".
#include "support/menu_checks.h"
#include "support/test_host.h"

#include <windows.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

namespace tarnwick::test {
namespace {

using ::testing::IsEmpty;

using ShortcutProblemsTest = HostTest;

// Builds small menus from outline texts through a hosted object's actions, then reads back what
// the object says of their shortcuts. The first test sends a table of outlines through one object
// and compares each report whole, line ends included. The second keeps two menus in one object and
// follows their enabled state through enabling, disabling, deleting and rebuilding.
TEST_F(ShortcutProblemsTest, EachTextThatNamesNoKeyAndEachKeyTwoEnabledItemsNameIsALine) {
    struct Row {
        const char* name;
        const char* outline;
        const char* problems;
    };
    // Bars separate an item's text, number, accelerator and state, and indentation puts it in a
    // submenu. In the row with A, B and C, the spellings Ctrl+K, ctrl+k and CTRL+K count as one
    // key, so the three share one line and A, the first in the outline, is chosen.
    const Row rows[] = {
        {"all readable", "Open | 1 | Ctrl+O\nSave | 2 | ctrl+s\nPlain | 3\n-\nNext | 4 | F3\n", ""},
        {"a dash for a plus", "&Open... | 1 | Ctrl-O\n", "\"&Open...\": Ctrl-O names no key\n"},
        {"a key that types", "All | 1 | A\nBig | 2 | Shift+B\n",
         "\"All\": A types; a shortcut needs Ctrl or Alt\n\"Big\": Shift+B types; a shortcut needs Ctrl or Alt\n"},
        {"a modifier twice", "Twice | 1 | Ctrl+Ctrl+T\n", "\"Twice\": Ctrl+Ctrl+T names no key\n"},
        {"an unknown key", "Help | 1 | F25\nPage | 2 | PageUp\n",
         "\"Help\": F25 names no key\n\"Page\": PageUp names no key\n"},
        {"on an item that opens a submenu", "&Tools | 1 | Ctrl+T\n    Ruler | 2\n",
         "\"&Tools\": Ctrl+T is on an item that opens a submenu\n"},
        {"two items", "Save | 1 | Ctrl+S\nKeep | 2 | Ctrl+S\n",
         "\"Save\" and \"Keep\" both name Ctrl+S: \"Save\" is chosen\n"},
        {"written differently, in a submenu", "A | 1 | Ctrl+K\nMore\n    B | 2 | ctrl+k\nC | 3 | CTRL+K\n",
         "\"A\", \"B\" and \"C\" all name Ctrl+K: \"A\" is chosen\n"},
        {"a disabled item takes no key", "Save | 1 | Ctrl+S | disabled\nKeep | 2 | Ctrl+S\n", ""},
        {"nor one below a disabled opener", "Save | 1 | Ctrl+S\nMore | | | disabled\n    Keep | 2 | Ctrl+S\n", ""},
        {"an unreadable text is told whatever the state", "Old | 1 | Ctrl-Q | disabled\n",
         "\"Old\": Ctrl-Q names no key\n"},
        {"the texts first, then the keys", "Save | 1 | Alt+F4\nQuit | 2 | Alt+F4\nBad | 3 | Ctrl+\n",
         "\"Bad\": Ctrl+ names no key\n\"Save\" and \"Quit\" both name Alt+F4: \"Save\" is chosen\n"},
        {"two keys", "A | 1 | F5\nB | 2 | Ctrl+1\nC | 3 | F5\nD | 4 | Ctrl+1\n",
         "\"A\" and \"C\" both name F5: \"A\" is chosen\n\"B\" and \"D\" both name Ctrl+1: \"B\" is chosen\n"},
        {"Shift makes another key", "A | 1 | Ctrl+S\nB | 2 | Ctrl+Shift+S\n", ""},
    };
    host::HostedObject obj;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The rows share one object and one menu name, so the last row's menu goes first. Clearing
        // after the delete and before the build leaves only the build's errors for the check
        // below.
        obj.act("Delete Menu", "Menu", 0);
        obj.clearTriggers();
        obj.act("Build Menu from Outline", "Menu", 0, row.outline);
        ASSERT_THAT(reportedErrors(obj), IsEmpty()) << obj.exprText("OutlineError$");
        EXPECT_EQ(obj.exprText("ShortcutProblems$", "Menu"), row.problems);
    }
    // An unknown menu gives the same empty text as a menu without problems.
    EXPECT_EQ(obj.exprText("ShortcutProblems$", "Nowhere"), "");
}

// The menu of the record: enabled by "Enable Shortcuts", disabled by it again or when the record goes
// (a menu stored again under the name is another record).
TEST_F(ShortcutProblemsTest, ShortcutsAreEnabledTellsWhatEnableShortcutsDid) {
    host::HostedObject obj;
    obj.act("Build Menu from Outline", "File", 0, "Open | 1 | Ctrl+O\n");
    obj.act("Build Menu from Outline", "Edit", 0, "Undo | 2 | Ctrl+Z\n");
    // Building a menu with an accelerator does not enable its shortcuts.
    EXPECT_FALSE(obj.cond("Shortcuts are Enabled", "File"));
    obj.act("Enable Shortcuts", "File", 1);
    EXPECT_TRUE(obj.cond("Shortcuts are Enabled", "File"));
    EXPECT_FALSE(obj.cond("Shortcuts are Enabled", "Edit"));
    EXPECT_FALSE(obj.cond("Shortcuts are Enabled", "file")) << "names are compared exactly";
    obj.act("Enable Shortcuts", "File", 0);
    EXPECT_FALSE(obj.cond("Shortcuts are Enabled", "File"));
    // Edit is deleted while still enabled, without being disabled first, so the check after the
    // rebuild shows that the state went with the old record.
    obj.act("Enable Shortcuts", "Edit", 1);
    obj.act("Delete Menu", "Edit", 0);
    obj.act("Build Menu from Outline", "Edit", 0, "Undo | 2 | Ctrl+Z\n");
    EXPECT_FALSE(obj.cond("Shortcuts are Enabled", "Edit")) << "a new record under the old name";
    EXPECT_FALSE(obj.cond("Shortcuts are Enabled", "Nowhere"));
}

}  // namespace
}  // namespace tarnwick::test
