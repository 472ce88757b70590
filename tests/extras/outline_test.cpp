// Build Menu from Outline, MenuOutline$ and Apply Menu State (Tarnwick with extras): the outline's
// forms and what they build in the real menus, every error with its line and column, the limits,
// nothing created on a wrong outline, the round trip of random menus, and states put back.
#include "support/menu_checks.h"
#include "support/test_host.h"

#include <windows.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

namespace tarnwick::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// The kind argument of Build Menu from Outline. Only 1 is known to make a menu bar here; the
// values 7 and -1 are tested further down and give a popup, just as 0 does.
constexpr int kPopup = 0;
constexpr int kMenuBar = 1;

// Each test gets a new fixture and so a new obj, but the rows inside one test share it. That is
// why the row loops delete their menus and clear the triggers and the spy themselves.
class OutlineTest : public HostTest {
  protected:
    // Checks nothing itself. The caller reads the outcome from reportedErrors(obj) and
    // OutlineError$, so the same helper serves outlines that build and outlines that are refused.
    void build(const std::string& name, int kind, const std::string& outline) {
        obj.act("Build Menu from Outline", name, kind, outline);
    }
    // With no submenu given the whole menu is written, nested submenus included. With a name only
    // that submenu's items are written, and they start again at the top level without indentation.
    std::string outlineOf(const std::string& name, const std::string& submenu = "") {
        return obj.exprText("MenuOutline$", name, submenu);
    }
    // Adds up both calls, because the root of a menu bar comes from CreateMenu and the root of a
    // popup from CreatePopupMenu. The count runs from the last spy.clear(), so clear the spy
    // before the action whose calls are to be counted.
    size_t menusMade() const { return spy.count("CreatePopupMenu") + spy.count("CreateMenu"); }

    host::HostedObject obj;
};

// Already in the exact form that MenuOutline$ writes (four spaces a level, flags in its order), so
// tests can compare against it directly. Recent needs name= because its text without & is "Open
// Recent"; File, View and Zoom are named by their texts and need none.
const char* const kExampleOutline =
    "&File\n"
    "    &New | 10 | Ctrl+N\n"
    "    &Open... | 11 | Ctrl+O\n"
    "    -\n"
    "    Open &Recent | 12 | | name=Recent\n"
    "        notes.txt | 40\n"
    "    E&xit | 19\n"
    "&View\n"
    "    &Word Wrap | 20 | Ctrl+W | checked\n"
    "    &Zoom | 30\n"
    "        100% | 31 | | radio checked\n"
    "        200% | 32 | | radio\n"
    "        Huge | 33 | | radio disabled\n";

// Each outline, and the outline that MenuOutline$ writes of what it built.
TEST_F(OutlineTest, EachFormBuildsWhatMenuOutlineWritesBack) {
    // The form is the label shown when a row fails. The written text differs from the outline
    // wherever the input is not yet in the writer's own form.
    struct Row {
        const char* form;
        std::string outline;
        std::string written;
    };
    // The writer's order of flags is radio, checked, disabled, default, break, then toggles or
    // group, then role=, then stays-open, with name= after a role. So "checked radio disabled
    // default break" comes back as "radio checked disabled default break". Identifiers lose
    // leading zeros (0065 becomes 65), any indentation becomes four spaces a level, and comments
    // and blank lines disappear.
    const Row rows[] = {
        {"the whole example", kExampleOutline, kExampleOutline},
        {"CR LF, comments, blank lines and spaces around fields",
         "; a comment\r\n  \r\nA  |  5 |  Ctrl+A  |  default \r\n\t; another\r\nB|6",
         "A | 5 | Ctrl+A | default\nB | 6\n"},
        {"|| is a | inside a field", "a||b | 7 | x||y\n", "a||b | 7 | x||y\n"},
        {"trailing fields left out, an item with none", "Plain\n", "Plain\n"},
        {"a separator with an identifier and a break", "A | 1\n- | 2 | | break\n", "A | 1\n- | 2 | | break\n"},
        {"every flag", "A | 1 | | checked radio disabled default break\n",
         "A | 1 | | radio checked disabled default break\n"},
        {"items that look after themselves",
         "&Word Wrap | 1 | Ctrl+W | toggles checked\n&Normal | 2 | | radio checked group\n&Web | 3 | | group radio\n"
         "Cu&t | 4 | Ctrl+X | role=cut\nSelect &All | 5 | | role=selectall toggles\n",
         "&Word Wrap | 1 | Ctrl+W | checked toggles\n&Normal | 2 | | radio checked group\n&Web | 3 | | radio group\n"
         "Cu&t | 4 | Ctrl+X | role=cut\nSelect &All | 5 | | toggles role=selectall\n"},
        {"items that keep their menu open, the flag after a behaviour and a role",
         "&Grid | 1 | | stays-open toggles checked\n&Fine | 2 | | stays-open radio group role=copy\nPlain | 3 | | "
         "stays-open\n",
         "&Grid | 1 | | checked toggles stays-open\n&Fine | 2 | | radio group role=copy stays-open\nPlain | 3 | | "
         "stays-open\n"},
        {"every role, and a role before name=",
         "u | 1 | | role=undo\nc | 2 | | role=copy\np | 3 | | role=paste\n"
         "d | 4 | | role=delete\nS | | | break group role=paste name=Sub\n",
         "u | 1 | | role=undo\nc | 2 | | role=copy\np | 3 | | role=paste\nd | 4 | | role=delete\n"
         "S | | | break group role=paste name=Sub\n"},
        {"an empty text", "| 4\n", "| 4\n"},
        {"name= alone opens an empty submenu", "Empty | | | name=Nothing Here\n", "Empty | | | name=Nothing Here\n"},
        {"a name equal to the text without & is not written", "&Go | | | name=Go\n    x | 3\n", "&Go\n    x | 3\n"},
        {"a deeper indentation closed back two levels", "a\n  b\n    c | 1\nd | 2\n",
         "a\n    b\n        c | 1\nd | 2\n"},
        {"the first line sets the top level", "   a | 1\n   b | 2\n", "a | 1\nb | 2\n"},
        {"identifiers at the ends of the range", "a | 1\nb | 65535\nc | 0065\n", "a | 1\nb | 65535\nc | 65\n"},
        {"an empty outline", "", ""},
        {"a TAB inside the text starts the accelerator", "Open\tCtrl+O | 10\n", "Open | 10 | Ctrl+O\n"},
        {"names in quotes: blanks at their ends, empty, a quote inside",
         "A | | | name=\" x \"\nB | | | name=\"\"\nC | | | name=\"\"\"q\"\" a||b\"\n",
         "A | | | name=\" x \"\nB | | | name=\"\"\nC | | | name=\"\"\"q\"\" a||b\"\n"},
        {"a quote after the name's start is part of it", "A | | | name=a\"b\"\n", "A | | | name=a\"b\"\n"},
        {"an item with nothing at all, opening a submenu", "|\n    x | 1\n", "|\n    x | 1\n"},
        {"empty submenu names may come again", "A | | | name=\"\"\nB | | | name=\"\"\n",
         "A | | | name=\"\"\nB | | | name=\"\"\n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.form);
        build("M", kPopup, row.outline);
        // The fault text is added to the failure message, so that a row that should build but does
        // not shows the line and column at once.
        EXPECT_THAT(reportedErrors(obj), IsEmpty()) << obj.exprText("OutlineError$");
        EXPECT_EQ(outlineOf("M"), row.written);
        EXPECT_EQ(obj.exprText("OutlineError$"), "");
        // Frees the name M for the next row; building under a name that is still stored is refused
        // with 183.
        obj.act("Delete Menu", "M", 0);
        obj.clearTriggers();
    }
}

// Looks at the menus through Windows' own calls instead of MenuOutline$, so a mistake that the
// reader and the writer share cannot hide.
TEST_F(OutlineTest, TheExampleBuildsTheRealMenusAndNamesItsSubmenus) {
    build("Main", kMenuBar, kExampleOutline);
    ASSERT_THAT(reportedErrors(obj), IsEmpty());
    // The example holds four submenus as well, but just the root of a menu bar is made with
    // CreateMenu.
    EXPECT_EQ(spy.count("CreateMenu"), 1u);
    EXPECT_EQ(spy.count("SetMenuInfo"), 0u) << "a menu bar's choices come as WM_COMMAND";
    EXPECT_EQ(spy.count("DrawMenuBar"), 1u) << "the menu bar is redrawn once";
    EXPECT_FALSE(obj.cond("Menu is Popup", "Main"));
    // Submenus in the order of their lines, named by name= or by their text without '&'.
    EXPECT_EQ(obj.exprInt("TotalSubmenus", "Main"), 4);
    // The order follows the lines and not the depth: Recent sits one level below File, yet comes
    // before View because its line does.
    const std::vector<std::string> names = {"File", "Recent", "View", "Zoom"};
    for (int index = 0; index < 4; ++index) {
        EXPECT_EQ(obj.exprText("StoredSubmenuAt$", "Main", index), names[static_cast<size_t>(index)]);
    }
    const HMENU bar = lastMade(spy, "CreateMenu");
    // Positions count from 0 and separators take one too. Item 1 of the bar is &View, and item 1
    // of its submenu is &Zoom.
    const HMENU zoom = itemAt(itemAt(bar, 1).submenu, 1).submenu;
    const MenuItem huge = itemAt(zoom, 2);
    EXPECT_EQ(huge.id, 33u);
    EXPECT_EQ(huge.text, "Huge");
    // MFT_STRING is 0, so a text item with the radio flag has exactly MFT_RADIOCHECK as its type.
    // The radio flag alone gives the shape of the mark and does not check the item.
    EXPECT_EQ(huge.type, static_cast<UINT>(MFT_RADIOCHECK));
    // The mask 3 is MF_GRAYED (1) and MF_DISABLED (2) together. The flag disabled has to set both,
    // since Item is Enabled still counts an item with one of them as enabled.
    EXPECT_EQ(huge.state & 3, 3u) << "disabled";
    EXPECT_EQ(itemAt(zoom, 0).state, static_cast<UINT>(MFS_CHECKED));
    // Windows has no field for an accelerator, so the two fields "&Open..." and "Ctrl+O" are
    // stored as one text with a TAB between them.
    EXPECT_EQ(itemAt(itemAt(bar, 0).submenu, 1).text, "&Open...\tCtrl+O");
    EXPECT_EQ(outlineOf("Main", "Zoom"),
              "100% | 31 | | radio checked\n200% | 32 | | radio\nHuge | 33 | | radio disabled\n");
}

TEST_F(OutlineTest, APopupNotifiesByPositionAndAnyOtherKindIsAPopup) {
    // The loop uses one name, so each round deletes P at its end; otherwise the second kind would
    // fail on the taken name and never reach the style.
    for (int kind : {kPopup, 7, -1}) {
        SCOPED_TRACE("kind " + std::to_string(kind));
        spy.clear();
        build("P", kind, "a | 1\n");
        ASSERT_THAT(reportedErrors(obj), IsEmpty());
        EXPECT_TRUE(obj.cond("Menu is Popup", "P"));
        MENUINFO info{};
        // GetMenuInfo needs cbSize set beforehand, and fMask limits the read to the style.
        info.cbSize = sizeof info;
        info.fMask = MIM_STYLE;
        ASSERT_TRUE(GetMenuInfo(lastMade(spy), &info));
        // With MNS_NOTIFYBYPOS a choice arrives as WM_MENUCOMMAND with a menu handle and a
        // position, instead of WM_COMMAND with an identifier.
        EXPECT_EQ(info.dwStyle & MNS_NOTIFYBYPOS, static_cast<DWORD>(MNS_NOTIFYBYPOS));
        obj.act("Delete Menu", "P", 0);
    }
}

// A wrong outline creates nothing and reports 13, and OutlineError$ says where and what.
TEST_F(OutlineTest, EveryErrorIsReportedWithItsLineAndColumnAndCreatesNothing) {
    // The error is compared whole, so a change to the wording of a message has to be made in this
    // table too.
    struct Row {
        std::string outline;
        const char* error;
    };
    // Lines and columns count from 1, and the column is where the faulty part starts. In "a | 1 |
    // | role=Cut" the flag starts at column 11 and its value at 16, so a wrong role is reported at
    // 16, but a role= without a value at 11. For toggles with group, or a flag written twice, it
    // is the second of the two. In the last row the TAB counts as well: 1 + 1 + 254 is 256, one
    // above the limit of 255.
    const Row rows[] = {
        {"a | x12", "line 1, column 5: the identifier x12 is not a number from 1 to 65535"},
        {"a\nb | 0", "line 2, column 5: the identifier 0 is not a number from 1 to 65535"},
        {"a | 65536", "line 1, column 5: the identifier 65536 is not a number from 1 to 65535"},
        {"a | -3", "line 1, column 5: the identifier -3 is not a number from 1 to 65535"},
        {"a | 1 | | checked bold",
         "line 1, column 19: the flag bold is not one of checked, radio, disabled, default, "
         "break, toggles, group, role=ROLE, stays-open, help=TEXT and name=NAME"},
        {"a | 1 | | stays-open stays-open", "line 1, column 22: the flag stays-open is written twice"},
        {"- | 1 | | stays-open",
         "line 1, column 11: a separator takes no flag stays-open, only an identifier and break"},
        {"a | 1 | | staysopen",
         "line 1, column 11: the flag staysopen is not one of checked, radio, disabled, default, "
         "break, toggles, group, role=ROLE, stays-open, help=TEXT and name=NAME"},
        {"a | 1 | | toggles toggles", "line 1, column 19: the flag toggles is written twice"},
        {"a | 1 | | toggles group",
         "line 1, column 19: toggles and group together (an item either toggles its check or moves its group's mark)"},
        {"a | 1 | | group checked toggles",
         "line 1, column 25: toggles and group together (an item either toggles its check or moves its group's mark)"},
        {"- | 1 | | group", "line 1, column 11: a separator takes no flag group, only an identifier and break"},
        {"- | | | role=cut", "line 1, column 9: a separator takes no flag role=, only an identifier and break"},
        {"a | 1 | | role=cut role=copy", "line 1, column 20: the flag role= is written twice"},
        {"a | 1 | | role=Cut",
         "line 1, column 16: the role Cut is not one of undo, cut, copy, paste, delete and selectall"},
        {"a | 1 | | role=select-all",
         "line 1, column 16: the role select-all is not one of undo, cut, copy, paste, delete and selectall"},
        {"a | 1 | | role= checked", "line 1, column 11: role= gives no role"},
        {"a | 1 | | name=", "line 1, column 11: name= gives no name"},
        {"a | 1 | b | c | d", "line 1, column 15: a fifth field (write || for a | inside a text)"},
        {"a\n\tb", "line 2, column 1: a tab in the indentation (indent with spaces)"},
        {"a\rb", "line 1, column 2: a CR that no LF follows"},
        {"-\n    a", "line 2, column 5: a separator cannot open a submenu"},
        {"- | | | name=X", "line 1, column 9: a separator cannot open a submenu"},
        {"- | 5 | Ctrl+X", "line 1, column 9: a separator has no accelerator"},
        {"a\n    b\n  c", "line 3, column 3: the indentation matches no line above"},
        {"  a\nb", "line 2, column 1: the indentation matches no line above"},
        {"a | 1 | | default\nb | 2 | | default", "line 2, column 11: a second default item in the same menu"},
        {"a | 1 | | default default", "line 1, column 19: the flag default is written twice"},
        {"a | 1 | | break checked break", "line 1, column 25: the flag break is written twice"},
        {"- | 1 | | checked", "line 1, column 11: a separator takes no flag checked, only an identifier and break"},
        {"- | 1 | | break radio", "line 1, column 17: a separator takes no flag radio, only an identifier and break"},
        {"- | | | disabled", "line 1, column 9: a separator takes no flag disabled, only an identifier and break"},
        {"-\n- | 1 | | default", "line 2, column 11: a separator takes no flag default, only an identifier and break"},
        {"a\n    x | 1\na\n    y | 2", "line 3, column 1: a second submenu named \"a\""},
        {"A | | | name=R\nB | | | name=R", "line 2, column 14: a second submenu named \"R\""},
        {"&Go | | | name=Go\n  G&o\n    x | 1", "line 2, column 3: a second submenu named \"Go\""},
        {"a | | | name=\"x", "line 1, column 14: the quoted name has no closing quote"},
        {"a | | | name=\"x\"\"", "line 1, column 14: the quoted name has no closing quote"},
        {"a | | | name=\"x\"y\"", "line 1, column 16: a quote inside a quoted name is written \"\""},
        {"a | 1 | " + std::string(254, 'k'),
         "line 1, column 1: the text and its accelerator are longer than 255 "
         "characters"},
    };
    for (const Row& row : rows) {
        // One row is more than 250 characters long; its first 40 are enough to recognise it in a
        // failure.
        SCOPED_TRACE(row.outline.substr(0, 40));
        // Both are cleared before the build, so that the single report and the count of menus
        // below belong to this row alone.
        spy.clear();
        obj.clearTriggers();
        // The name M can be used again in each row without a delete, because a refused outline
        // stores no menu. The check of TotalStoredMenus at the end of the loop holds that rule.
        build("M", kPopup, row.outline);
        // Exactly one report: reading stops at the first fault, and no second error follows from
        // the menu that was not made.
        EXPECT_THAT(reportedErrors(obj), ElementsAre(13));
        EXPECT_EQ(obj.exprText("OutlineError$"), row.error);
        EXPECT_EQ(menusMade(), 0u) << "the whole text is read before any Windows call";
        EXPECT_EQ(obj.exprInt("TotalStoredMenus"), 0);
    }
}

// Makes an outline of count plain items without any nesting, so that nothing but the number of
// items can reach a limit.
std::string itemsAtOneLevel(size_t count) {
    std::string outline;
    for (size_t k = 0; k < count; ++k) {
        // Keeps the identifiers in the range 1 to 65535 however large count is: k = 0 gives 1, k =
        // 65534 gives 65535, and k = 65535 starts at 1 again. Repeated identifiers are allowed in
        // an outline.
        outline += "i | " + std::to_string(k % 65535 + 1) + "\n";
    }
    return outline;
}

// Each line is indented two spaces more than the one before, so it opens a submenu of the line
// above. The first line counts as a level, so nested(16) is a top level with 15 submenus below it.
std::string nested(size_t levels) {
    std::string outline;
    for (size_t level = 0; level < levels; ++level) {
        outline += std::string(level * 2, ' ') + "level " + std::to_string(level) + "\n";
    }
    return outline;
}

// Each limit is tested with the last value that is accepted and the first that is refused. The
// numbers are part of the expected messages, so changing a limit means changing both.
TEST_F(OutlineTest, LimitsOnLengthDepthAndCount) {
    struct Row {
        const char* limit;
        std::string outline;
        const char* error;  // null: within the limit
    };
    // In nested(17) the last line has 16 * 2 = 32 spaces, which puts its text at column 33. The
    // long rows are one comment line, which makes no item, so the length alone decides: 999,999
    // characters and the line feed make exactly 1,000,000, and with one more the line feed itself
    // is the character at column 1000001.
    const Row rows[] = {
        {"16 levels", nested(16), nullptr},
        {"17 levels", nested(17), "line 17, column 33: submenus nested deeper than 16 levels"},
        {"10000 items", itemsAtOneLevel(10'000), nullptr},
        {"10001 items", itemsAtOneLevel(10'001), "line 10001, column 1: more than 10000 items"},
        {"a million characters", std::string(999'999, ';') + "\n", nullptr},
        {"one more", std::string(1'000'000, ';') + "\n",
         "line 1, column 1000001: the outline is longer than "
         "1000000 characters"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.limit);
        obj.clearTriggers();
        spy.clear();
        build("M", kPopup, row.outline);
        if (row.error) {
            EXPECT_THAT(reportedErrors(obj), ElementsAre(13));
            EXPECT_EQ(obj.exprText("OutlineError$"), row.error);
            EXPECT_EQ(menusMade(), 0u);
        } else {
            EXPECT_THAT(reportedErrors(obj), IsEmpty()) << obj.exprText("OutlineError$");
            // Only this branch has a menu to delete; the refused outlines stored nothing under M.
            obj.act("Delete Menu", "M", 0);
        }
    }
}

// Both outlines are correct, so the two reports can only come from the names: 183 for the stored
// one and 13 for the empty one. The 13 is the same number that a wrong outline gives, and
// OutlineError$ tells them apart.
TEST_F(OutlineTest, ANameStoredOrEmptyIsReportedAsCreatePopupMenuReportsIt) {
    obj.act("Create Popup Menu", "Taken");
    // Create Popup Menu makes a menu of its own, which must not be counted with the builds.
    spy.clear();
    build("Taken", kPopup, "a | 1");
    build("", kMenuBar, "a | 1");
    EXPECT_THAT(reportedErrors(obj), ElementsAre(183, 13));
    EXPECT_EQ(menusMade(), 0u);
}

// An unknown menu, an unknown submenu and a submenu that exists without items all read as an empty
// text and report nothing. A caller cannot tell them apart by the outline alone.
TEST_F(OutlineTest, MenuOutlineOfAMenuNotStoredIsEmpty) {
    build("M", kPopup, "a | 1 | | name=Sub");
    EXPECT_EQ(outlineOf("Nope"), "");
    EXPECT_EQ(outlineOf("M", "Nope"), "");
    EXPECT_EQ(outlineOf("M", "Sub"), "");
    EXPECT_EQ(outlineOf("M"), "a | 1 | | name=Sub\n");
}

// Random menus made with the fixed vocabulary's actions, written, built again and written again.
TEST_F(OutlineTest, RandomMenusRoundTripThroughTheirOutline) {
    // A fixed seed makes each run build the same menus, so a failing round can be repeated. The
    // C++ standard fixes the numbers of mt19937 but not those of its distributions, which is why
    // pick takes a plain remainder.
    std::mt19937 random(20240607);
    // Gives 0 to below - 1. The argument must be above 0, which holds for submenus.size() because
    // that list starts with one entry.
    const auto pick = [&random](int below) { return static_cast<int>(random() % static_cast<unsigned>(below)); };
    for (int round = 0; round < 25; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        obj.act("Create Popup Menu", "R");
        // The empty name stands for the menu itself, so items can go to the top level from the
        // first step on.
        std::vector<std::string> submenus = {""};
        for (int step = 0; step < 30; ++step) {
            // A copy and not a reference: the submenu case below adds to the same vector, which
            // may move its strings before the name is used.
            const std::string into = submenus[static_cast<size_t>(pick(static_cast<int>(submenus.size())))];
            const int id = pick(400) + 1;
            // Of the six values, 0 makes a submenu, 1 a separator and the other four an item, so
            // about two steps in three add an item.
            switch (pick(6)) {
                case 0:
                    // The step number makes the name unique within the round, which the reader
                    // demands of names that are not empty. At step 7 the name is S7 and the text
                    // without & is "Sub 7", so the outline has to carry name=S7.
                    submenus.push_back("S" + std::to_string(step));
                    obj.act("Add Submenu", id, submenus.back(), "Sub &" + std::to_string(step), "R", into, -1, 1);
                    break;
                case 1:
                    obj.act("Add Separator", 0, "R", into, -1, 1);
                    break;
                default:
                    // The text holds a | on purpose: the writer must double it, as in "It&em || 12
                    // | 12", or reading it back would split it into two fields.
                    obj.act("Add Item", id, "It&em | " + std::to_string(id), "R", into, -1, 1,
                            pick(2) ? "Ctrl+" + std::to_string(step) : "");
                    // Identifiers come from 1 to 400 and can repeat, so the marks are set by
                    // identifier and may land on another item than the one just added. The round
                    // trip must hold either way.
                    obj.act("Set Check", id, 0, pick(2), "R", "");
                    obj.act("Set Enabled", id, 0, pick(2), "R", "");
                    break;
            }
        }
        ASSERT_THAT(reportedErrors(obj), IsEmpty());
        const std::string written = outlineOf("R");
        build("Again", kPopup, written);
        ASSERT_THAT(reportedErrors(obj), IsEmpty()) << obj.exprText("OutlineError$") << "\n" << written;
        EXPECT_EQ(outlineOf("Again"), written);
        // Removes R and Again together, so both names are free in the next round.
        obj.act("Delete All Menus", 0);
    }
}

// Menus that MenuOutline$ cannot give back: what the reader cannot take is written all the same,
// so that building from the text reports it with its line; a text the form cannot hold reads as
// something else.
TEST_F(OutlineTest, WhatAnOutlineCannotHoldIsReportedByTheReaderOrReadsOtherwise) {
    // An empty rebuilt text has two causes: the build was refused and no menu Again exists, or the
    // text was read as something that makes no item. The error field tells which.
    struct Row {
        const char* what;
        std::function<void(HMENU)> make;
        std::string written;
        std::string error;    // what building from the written text reports, or empty
        std::string rebuilt;  // what the menu built from it writes, when it builds
    };
    // Makes a state that an outline cannot describe: two default items in one menu.
    const auto twoDefaults = [this](HMENU menu) {
        obj.act("Add Item", 1, "a", "M", "", -1, 1, "");
        obj.act("Add Item", 2, "b", "M", "", -1, 1, "");
        for (UINT identifier : {1u, 2u}) {
            MENUITEMINFOA info{};
            info.cbSize = sizeof info;
            // With MIIM_STATE alone the call replaces the state and leaves the text and the
            // identifier as they are.
            info.fMask = MIIM_STATE;
            info.fState = MFS_DEFAULT;
            SetMenuItemInfoA(menu, identifier, FALSE, &info);  // Windows' own call keeps both marks
        }
    };
    // A text ";x" is written as it stands and comes back as a comment, so the rebuilt menu is
    // empty without any error. A text "-" comes back as a separator. These rows fix the present
    // behaviour: whoever starts to escape such texts has to change the expected values too.
    const Row rows[] = {
        {"an identifier above 65535", [this](HMENU) { obj.act("Add Item", 70000, "a", "M", "", -1, 1, ""); },
         "a | 70000\n", "line 1, column 5: the identifier 70000 is not a number from 1 to 65535", ""},
        {"two default items in one menu", twoDefaults, "a | 1 | | default\nb | 2 | | default\n",
         "line 2, column 11: a second default item in the same menu", ""},
        {"a text starting with ;", [this](HMENU) { obj.act("Add Item", 3, ";x", "M", "", -1, 1, ""); }, ";x | 3\n", "",
         ""},
        {"a text that is -", [this](HMENU) { obj.act("Add Item", 4, "-", "M", "", -1, 1, ""); }, "- | 4\n", "",
         "- | 4\n"},
        {"an accelerator starting with a blank",
         [this](HMENU) { obj.act("Add Item", 5, "a", "M", "", -1, 1, " Ctrl+A"); }, "a | 5 |  Ctrl+A\n", "",
         "a | 5 | Ctrl+A\n"},
        {"a separator's marks",
         [this](HMENU) {
             obj.act("Add Separator", 6, "M", "", -1, 1);
             // The marks are really set on the separator; the writer drops them, because the
             // reader accepts only an identifier and break there.
             obj.act("Set Enabled", 6, 0, 0, "M", "");
             obj.act("Set Check", 6, 0, 1, "M", "");
         },
         "- | 6\n", "", "- | 6\n"},
        {"two submenus of one name",
         [this](HMENU) {
             // Add Submenu accepts a name twice, but the reader does not. The fault is placed at
             // the second name itself, column 18, after the 17 characters of "Two | 8 | | name=".
             obj.act("Add Submenu", 7, "Tools", "One", "M", "", -1, 1);
             obj.act("Add Submenu", 8, "Tools", "Two", "M", "", -1, 1);
         },
         "One | 7 | | name=Tools\nTwo | 8 | | name=Tools\n", "line 2, column 18: a second submenu named \"Tools\"", ""},
        {"a text of 300 characters",
         [this](HMENU) { obj.act("Add Item", 9, std::string(300, 't'), "M", "", -1, 1, "Ctrl+T"); },
         std::string(300, 't') + " | 9 | Ctrl+T\n",
         "line 1, column 1: the text and its accelerator are longer than 255 characters", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        row.make(makePopup(obj, spy, "M"));
        const std::string written = outlineOf("M");
        EXPECT_EQ(written, row.written);
        obj.clearTriggers();
        build("Again", kPopup, written);
        EXPECT_EQ(obj.exprText("OutlineError$"), row.error);
        EXPECT_EQ(outlineOf("Again"), row.rebuilt);
        // Covers both outcomes, whether the row left M alone or M and Again.
        obj.act("Delete All Menus", 0);
    }
}

// Each row builds its menu, applies an outline to it and reads the menu back whole.
TEST_F(OutlineTest, ApplyMenuStateSetsTheStatesOfEveryIdentifierFoundAndKeepsTheStructure) {
    struct Row {
        const char* what;
        std::string built;
        std::string applied;
        std::string written;
    };
    // A line finds its item by identifier at any depth, and its own level and the submenu names
    // are ignored. Its flags replace the old ones: in the first row 100% was "radio checked", and
    // the line "Zoom | 31 | | radio" leaves it unchecked. Items that no line names keep their
    // state, except that a default mark moves within its own menu. When two lines name one item
    // the later text wins.
    const Row rows[] = {
        {"texts and states anywhere; missing identifiers passed over; the structure kept", kExampleOutline,
         "&Nouveau | 10 | Ctrl+Shift+N | disabled\n"
         "nested anywhere | 32 | | radio checked\n"
         "  Missing | 999 | | checked\n"
         "Zoom | 31 | | radio\n"
         "- | 12\n",
         "&File\n"
         "    &Nouveau | 10 | Ctrl+Shift+N | disabled\n    &Open... | 11 | Ctrl+O\n    -\n"
         "    Open &Recent | 12 | | name=Recent\n        notes.txt | 40\n    E&xit | 19\n"
         "&View\n"
         "    &Word Wrap | 20 | Ctrl+W | checked\n    &Zoom | 30\n"
         "        Zoom | 31 | | radio\n        nested anywhere | 32 | | radio checked\n"
         "        Huge | 33 | | radio disabled\n"},
        {"the default moves to another item of its menu", "A | 1 | | default\nB | 2\n", "B | 2 | | default\n",
         "A | 1\nB | 2 | | default\n"},
        {"a default in a submenu leaves the other menus' defaults",
         "A | 1 | | default\nS\n    B | 2 | | default\n    C | 3\n", "C | 3 | | default\n",
         "A | 1 | | default\nS\n    B | 2\n    C | 3 | | default\n"},
        {"a default written without default is cleared", "A | 1 | | default\nB | 2\n", "A | 1\n", "A | 1\nB | 2\n"},
        {"defaults of two menus, whatever the lines' levels", "One | 1\nSub\n    Four | 4\n",
         "One | 1 | | default\nFour | 4 | | default\n", "One | 1 | | default\nSub\n    Four | 4 | | default\n"},
        {"one item written default twice", "A | 1\nB | 2 | | default\n", "A | 1 | | default\nA again | 1 | | default\n",
         "A again | 1 | | default\nB | 2\n"},
        {"- given to a text item keeps its text, and break is passed over", "A | 1 | | checked\nB | 2\n",
         "- | 1\nB | 2 | | break\n", "A | 1\nB | 2\n"},
        {"the submenus' names do not matter", "A | 1\nB | 2\n", "S\n    A | 1 | | checked\nS\n    B | 2 | | checked\n",
         "A | 1 | | checked\nB | 2 | | checked\n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        build("Main", kPopup, row.built);
        // The menu is built before the clear, so the one DrawMenuBar counted below belongs to
        // Apply Menu State, however many lines it applied.
        spy.clear();
        obj.act("Apply Menu State", "Main", row.applied);
        EXPECT_THAT(reportedErrors(obj), IsEmpty());
        EXPECT_EQ(spy.count("DrawMenuBar"), 1u);
        EXPECT_EQ(outlineOf("Main"), row.written);
        obj.act("Delete Menu", "Main", 0);
        obj.clearTriggers();
    }
}

// Menus with several items of one identifier: Apply Menu State writes the item that Windows' own
// search by identifier writes, which the same read and write by identifier give a copy of the menu.
TEST_F(OutlineTest, ApplyMenuStateWritesTheItemASearchByIdentifierFinds) {
    struct Row {
        const char* what;
        std::string built;
    };
    // Identifier 5 occurs more than once in each row, with the items in different depths and
    // orders, and with or without submenus of their own. The expected item is not written down
    // here; Windows' search on the second menu supplies it.
    const Row rows[] = {
        {"plain items: the first", "a | 5\nb | 5\n"},
        {"plain items at two depths: the one met first", "S | 9\n    a | 5\nb | 5\n"},
        {"two items that open submenus with nothing below", "A | 5\n    x | 1\nB | 5\n    y | 2\nC | 6\n"},
        {"an item that opens a submenu, then a plain item", "A | 5\n    x | 1\nB | 5\n"},
        {"one below that opens a submenu, before a plain item above", "A | 7\n    B | 5\n        z | 1\nC | 5\n"},
        {"the second opener's submenu holds one", "A | 5\n    x | 1\nB | 5\n    C | 5\n        y | 2\n"},
        {"a submenu opened by its item, which has the identifier too", "A | 5\n    B | 5\n    c | 5\n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        build("Applied", kPopup, row.built);
        // Cleared between the two builds, so the list of calls read next holds the menus of
        // Searched alone.
        spy.clear();
        build("Searched", kPopup, row.built);
        const std::vector<host::CallRecord> made = spy.calls("CreatePopupMenu");
        ASSERT_FALSE(made.empty());
        // The root is the first menu that a build creates, and its submenus follow. Taking the
        // last call instead would give a submenu in the rows that have one.
        const auto copy = reinterpret_cast<HMENU>(static_cast<uintptr_t>(made.front().result));  // its own menu
        obj.act("Apply Menu State", "Applied", "X | 5 | | checked\n");
        EXPECT_THAT(reportedErrors(obj), IsEmpty());
        MENUITEMINFOA read{};
        read.cbSize = sizeof read;
        read.fMask = MIIM_FTYPE | MIIM_STATE;
        // FALSE makes Windows search by identifier, through the submenus too. The write below uses
        // the same search, so it reaches the item that was read.
        ASSERT_TRUE(GetMenuItemInfoA(copy, 5, FALSE, &read));
        // An array and not a literal, because dwTypeData is a pointer to writable characters.
        char text[] = "X";
        MENUITEMINFOA write{};
        write.cbSize = sizeof write;
        write.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_STRING;
        // Repeats by hand what the line "X | 5 | | checked" means: the radio shape goes because
        // the line has no radio, and the other type bits, such as a break, stay.
        write.fType = read.fType & ~static_cast<UINT>(MFT_RADIOCHECK);
        // Of the old state only the highlight is kept, so disabled and default are cleared along
        // with any earlier check, and then the new check is set.
        write.fState = (read.fState & MFS_HILITE) | MFS_CHECKED;
        write.dwTypeData = text;
        ASSERT_TRUE(SetMenuItemInfoA(copy, 5, FALSE, &write));
        // Compares the whole menus, so writing to a wrong item with identifier 5 shows as well.
        // The next check makes sure that the two are not equal merely because neither was changed.
        EXPECT_EQ(outlineOf("Applied"), outlineOf("Searched"));
        EXPECT_THAT(outlineOf("Applied"), HasSubstr("X | 5 | | checked"));
        obj.act("Delete Menu", "Applied", 0);
        obj.act("Delete Menu", "Searched", 0);
        obj.clearTriggers();
    }
}

// Each row builds Main, then applies an outline that is refused: nothing changes.
TEST_F(OutlineTest, ApplyMenuStateReportsAWrongOutlineOrMenuAndChangesNothing) {
    struct Row {
        const char* what;
        std::string built;
        std::string menu;
        std::string applied;
        int32_t error;
        std::string outlineError;
    };
    const Row rows[] = {
        {"a wrong outline", "a | 1 | | checked\n", "Main", "b | 1\nc | zz", 13,
         "line 2, column 5: the identifier zz is not a number from 1 to 65535"},
        {"a menu that is not stored", "a | 1 | | checked\n", "Nope", "b | 1", 2, ""},
        {"two defaults that the menu holds in one of its menus", "A | 1\nB | 2\n", "Main",
         "A | 1 | | default\nS\n    B | 2 | | default\n", 13,
         "line 3, column 15: a second default item in the same menu"},
        {"two defaults in one submenu", "A | 1\nS\n    B | 2\n    C | 3\n", "Main",
         "B | 2 | | default\nC | 3 | | default\n", 13, "line 2, column 11: a second default item in the same menu"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        build("Main", kPopup, row.built);
        // Taken after the build and before the refused action, to be compared with the menu
        // afterwards.
        const std::string before = outlineOf("Main");
        obj.clearTriggers();
        spy.clear();
        obj.act("Apply Menu State", row.menu, row.applied);
        EXPECT_THAT(reportedErrors(obj), ElementsAre(row.error));
        EXPECT_EQ(obj.exprText("OutlineError$"), row.outlineError);
        // Not even a write that is later undone is allowed: the outline and the defaults are
        // checked against the menu before the first change.
        EXPECT_EQ(spy.count("SetMenuItemInfoA") + spy.count("SetMenuDefaultItem") + spy.count("DrawMenuBar"), 0u);
        EXPECT_EQ(outlineOf("Main"), before);
        obj.act("Delete Menu", "Main", 0);
    }
}

// A stored menu whose handle was destroyed behind the store's back is gone for every outline, one
// that names no item of it too, and Set Text on the same record reports it the same way.
TEST_F(OutlineTest, ApplyMenuStateOnADestroyedMenuReportsItAsSetTextDoes) {
    // The three outlines name an item the menu had, an item it never had, and no item at all. The
    // last two would find nothing to write, so the handle has to be checked on its own.
    for (const char* applied : {"a | 1 | | checked\n", "Missing | 99\n", ""}) {
        SCOPED_TRACE(applied);
        build("Main", kPopup, "a | 1\n");
        // Destroys the Windows menu directly, which leaves the stored record named Main with a
        // dead handle.
        ASSERT_TRUE(DestroyMenu(lastMade(spy)));
        obj.clearTriggers();
        spy.clear();
        obj.act("Apply Menu State", "Main", applied);
        obj.act("Set Text", 1, 0, "b", "", "Main", "");
        // One report from each of the two actions, in their order.
        EXPECT_THAT(reportedErrors(obj), ElementsAre(ERROR_INVALID_MENU_HANDLE, ERROR_INVALID_MENU_HANDLE));
        EXPECT_EQ(spy.count("DrawMenuBar"), 0u) << "nothing is redrawn as if it had worked";
        // The record outlives its Windows menu, so it still has to be deleted before the next row
        // can build Main.
        obj.act("Delete Menu", "Main", 0);
    }
}

// OutlineError$ holds the fault of the outline of the last Build Menu from Outline or Apply Menu
// State, or nothing, when the "On Error" event of each of their reports reads it.
TEST_F(OutlineTest, OutlineErrorIsTheFaultOfTheLastActionsOwnOutline) {
    using Seen = std::pair<int32_t, std::string>;
    std::vector<Seen> seen;
    // Reads both values inside the event, when an application would read them. The -1 lets the
    // handler run for each of the errors 13, 183 and 2 that follow.
    obj.onTrigger("On Error", {-1}, [&seen](host::HostedObject& o) {
        seen.emplace_back(o.exprInt("LastError"), o.exprText("OutlineError$"));
    });
    obj.act("Create Popup Menu", "Taken");
    const std::string wrong = "a | x";
    const std::string fault = "line 1, column 5: the identifier x is not a number from 1 to 65535";
    // Wrong outlines alternate with actions that fail for another reason (an empty name, a taken
    // name, a menu that is not stored). Each of those must show an empty OutlineError$, or the
    // fault of the action before it would seem to be theirs.
    build("W", kPopup, wrong);
    build("", kPopup, "a | 1");
    build("W", kPopup, wrong);
    build("Taken", kPopup, "a | 1");
    obj.act("Apply Menu State", "Taken", wrong);
    obj.act("Apply Menu State", "Nope", "a | 1");
    EXPECT_THAT(
        seen, ElementsAre(Seen{13, fault}, Seen{13, ""}, Seen{13, fault}, Seen{183, ""}, Seen{13, fault}, Seen{2, ""}));
    build("W", kPopup, wrong);
    // Taken has no items, so the line finds nothing to set; the action still succeeds and clears
    // the fault left by the build before it.
    obj.act("Apply Menu State", "Taken", "a | 1");
    EXPECT_EQ(obj.exprText("OutlineError$"), "") << "an outline read without a fault";
}

// Menus that the fixed vocabulary's actions make and an outline holds: written, built again and
// written again, with the same submenu names.
TEST_F(OutlineTest, MenusOfTheClassicActionsComeBackFromTheirOutline) {
    struct Row {
        const char* what;
        std::function<void()> make;
        std::string written;
    };
    // Returns the action to run later. The name is captured by value, since the parameter refers
    // to a temporary string that is gone by the time the row is run.
    const auto submenuNamed = [this](const std::string& name) {
        return [this, name] {
            obj.act("Add Submenu", 5, name, "Sub", "M", "", -1, 1);
            // An empty submenu name in Add Item means the menu itself, so the item x would land
            // beside the submenu and not in it.
            if (!name.empty()) {
                obj.act("Add Item", 6, "x", "M", name, -1, 1, "");
            }
        };
    };
    const Row rows[] = {
        {"a submenu name with a blank at its start", submenuNamed(" Lead"), "Sub | 5 | | name=\" Lead\"\n    x | 6\n"},
        {"a submenu name with a blank at its end", submenuNamed("Trail "), "Sub | 5 | | name=\"Trail \"\n    x | 6\n"},
        {"an empty submenu name", submenuNamed(""), "Sub | 5 | | name=\"\"\n"},
        {"a submenu name with quotes and a bar", submenuNamed("\"q\" a|b"),
         "Sub | 5 | | name=\"\"\"q\"\" a||b\"\n    x | 6\n"},
        {"an item with no text and no identifier", [this] { obj.act("Add Item", 0, "", "M", "", -1, 1, ""); }, "|\n"},
        {"two items of one identifier, the default",
         [this] {
             obj.act("Add Item", 7, "a", "M", "", -1, 1, "");
             obj.act("Add Item", 7, "b", "M", "", -1, 1, "");
             // Set by identifier with two items numbered 7; the first one, a, gets the mark.
             obj.act("Set Default Item", 7, 0, "M", "");
         },
         "a | 7 | | default\nb | 7\n"},
    };
    // Reads the stored names directly, without the quoting that an outline adds to them.
    const auto submenuNames = [this](const char* menu) {
        std::vector<std::string> names;
        for (int k = 0; k < obj.exprInt("TotalSubmenus", menu); ++k) {
            names.push_back(obj.exprText("StoredSubmenuAt$", menu, k));
        }
        return names;
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        obj.act("Create Popup Menu", "M");
        row.make();
        // DefaultItem gives -1 for a menu without a default. The one row whose text has the word
        // default marks an item with identifier 7.
        EXPECT_EQ(obj.exprInt("DefaultItem", "M", "", 0), row.written.find("default") == std::string::npos ? -1 : 7);
        const std::string written = outlineOf("M");
        EXPECT_EQ(written, row.written);
        build("Again", kPopup, written);
        EXPECT_THAT(reportedErrors(obj), IsEmpty()) << obj.exprText("OutlineError$");
        EXPECT_EQ(outlineOf("Again"), written);
        EXPECT_EQ(submenuNames("Again"), submenuNames("M"));
        obj.act("Delete All Menus", 0);
        obj.clearTriggers();
    }
}

// A menu built from an outline registers its submenus in the order of their lines, which is not
// the order in which the menu it was written from added them.
TEST_F(OutlineTest, ARebuiltMenuListsItsSubmenusInTheOrderOfTheirLines) {
    obj.act("Create Popup Menu", "M");
    obj.act("Add Submenu", 1, "Later", "Later", "M", "", -1, 1);
    // Position 0 puts this submenu above the one added before it, so the order of adding and the
    // order of the lines differ; -1 in the call above appends.
    obj.act("Add Submenu", 2, "Earlier", "Earlier", "M", "", 0, 1);
    build("Again", kPopup, outlineOf("M"));
    ASSERT_THAT(reportedErrors(obj), IsEmpty());
    EXPECT_EQ(obj.exprText("StoredSubmenuAt$", "M", 0), "Later");
    EXPECT_EQ(obj.exprText("StoredSubmenuAt$", "Again", 0), "Earlier");
    EXPECT_EQ(obj.exprText("StoredSubmenuAt$", "Again", 1), "Later");
}

// Either bit of the disabled state makes `disabled`, which builds both: Item is Enabled counts an
// item as enabled unless both are set.
TEST_F(OutlineTest, EitherDisabledBitIsWrittenDisabledAndBuildsBoth) {
    // MF_GRAYED is 1 and MF_DISABLED is 2. The actions set them together, so a single bit has to
    // be set with Windows' own call.
    for (UINT bit : {static_cast<UINT>(MF_GRAYED), static_cast<UINT>(MF_DISABLED)}) {
        SCOPED_TRACE("bit " + std::to_string(bit));
        const HMENU menu = makePopup(obj, spy, "M");
        obj.act("Add Item", 1, "a", "M", "", -1, 1, "");
        EnableMenuItem(menu, 1, MF_BYCOMMAND | bit);
        // The round trip is not neutral here: with one bit the item counts as enabled, is written
        // as disabled, and the menu built from that text has both bits and counts as disabled.
        EXPECT_TRUE(obj.cond("Item is Enabled", 1, 0, "M", ""));
        EXPECT_EQ(outlineOf("M"), "a | 1 | | disabled\n");
        build("Again", kPopup, outlineOf("M"));
        EXPECT_FALSE(obj.cond("Item is Enabled", 1, 0, "Again", ""));
        obj.act("Delete All Menus", 0);
    }
}

// With MenuOutline$ an application saves the states at its end and puts them back at its start.
TEST_F(OutlineTest, StatesSavedWithMenuOutlineComeBackWithApplyMenuState) {
    build("Main", kPopup, kExampleOutline);
    // Word Wrap is checked in the example, so the saved outline differs from it by a flag that is
    // missing. Putting the states back must therefore clear a mark and not just set some.
    obj.act("Set Check", 20, 0, 0, "Main", "");
    obj.act("Set Text", 11, 0, "&Load...", "Ctrl+L", "Main", "");
    const std::string saved = outlineOf("Main");
    obj.act("Delete Menu", "Main", 0);
    // Builds the menu as a fresh start would, with Word Wrap checked and the old text of item 11,
    // so both differences have to come from the saved outline.
    build("Main", kPopup, kExampleOutline);
    obj.act("Apply Menu State", "Main", saved);
    EXPECT_THAT(reportedErrors(obj), IsEmpty());
    // The whole text can be compared because the structure did not change in between; items added
    // before saving would not come back through Apply Menu State.
    EXPECT_EQ(outlineOf("Main"), saved);
}

}  // namespace
}  // namespace tarnwick::test
