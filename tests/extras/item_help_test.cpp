// The help texts of items (Tarnwick with extras): Set Item Help and ItemHelp$ by identifier and by
// position, in the root and in submenus; the help moving with its item and going with it; the
// outline's help= read, written back by MenuOutline$, applied and filled; the refusals.
#include "support/menu_checks.h"
#include "support/test_host.h"

#include <windows.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tarnwick::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// The tests rely on this layout. In the root Open is at position 0, Save at 1, Recent at 2 and
// Exit at 3; a.txt is at position 0 of Recent. Open's help is quoted and a.txt's is not, so the
// build goes through both spellings, and Save, Recent and Exit start without help.
const char* const kFileOutline =
    "&Open... | 10 | Ctrl+O | help=\"Opens a file\"\n"
    "&Save | 11 | Ctrl+S\n"
    "&Recent | 12\n"
    "    a.txt | 20 | | help=The first recent file\n"
    "E&xit | 13\n";

class ItemHelpTest : public HostTest {
  protected:
    void SetUp() override {
        HostTest::SetUp();
        spy.clear();
        obj.act("Build Menu from Outline", "File", 0, kFileOutline);
        // The build's first CreatePopupMenu call made the root, before the one for Recent. The spy
        // has to be cleared before the build, or index 0 could be an earlier menu.
        file = reinterpret_cast<HMENU>(static_cast<uintptr_t>(spy.calls("CreatePopupMenu").at(0).result));
        // Drops the calls the build made, so that a test counting SetMenuItemInfoA counts its own
        // changes alone.
        spy.clear();
    }

    // Method 0 takes item as an identifier and 1 as a position counted from 0. An empty submenu
    // means the root of File; tests of other menus call ItemHelp$ directly.
    std::string help(const char* submenu, int item, int method) {
        return obj.exprText("ItemHelp$", "File", submenu, item, method);
    }

    host::HostedObject obj;
    HMENU file = nullptr;
};

// Reads the item data straight from Windows, past the object, always by position. If the item is
// missing, the expectation fails but the test goes on, and the zeroed info makes the result 0.
uintptr_t dataOf(HMENU menu, UINT position) {
    MENUITEMINFOA info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_DATA;
    EXPECT_TRUE(GetMenuItemInfoA(menu, position, TRUE, &info)) << "no item at " << position;
    return info.dwItemData;
}

TEST_F(ItemHelpTest, TheHelpIsReadByIdentifierAndByPositionInTheRootAndInSubmenus) {
    struct Row {
        const char* submenu;
        int item;
        int method;
        const char* help;
    };
    // An identifier is searched from the named menu downwards, so 20 is found from the root; a
    // position counts within the named menu alone. What cannot be found gives an empty text:
    // identifier 99, position 9 in a root of four items, and a submenu that does not exist.
    const Row rows[] = {
        {"", 10, 0, "Opens a file"},
        {"", 0, 1, "Opens a file"},
        {"", 11, 0, ""},
        {"", 1, 1, ""},
        {"", 20, 0, "The first recent file"},  // found below, as by identifier
        {"Recent", 0, 1, "The first recent file"},
        {"Recent", 20, 0, "The first recent file"},
        {"", 99, 0, ""},
        {"", 9, 1, ""},
        {"Nowhere", 0, 1, ""},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(help(row.submenu, row.item, row.method), row.help)
            << "submenu \"" << row.submenu << "\", item " << row.item << ", method " << row.method;
    }
    EXPECT_EQ(obj.exprText("ItemHelp$", "Other", "", 10, 0), "");
}

TEST_F(ItemHelpTest, SetItemHelpGivesReplacesAndTakesAwayTheHelp) {
    obj.act("Set Item Help", "File", "", 11, 0, "Saves the file");
    // Set here by position 0 in Recent and read below by identifier 20 from the root: both ways
    // lead to the same item and the same text.
    obj.act("Set Item Help", "File", "Recent", 0, 1, "Opens a.txt again");
    obj.act("Set Item Help", "File", "", 10, 0, "Opens a file from the disk");
    EXPECT_EQ(help("", 11, 0), "Saves the file");
    EXPECT_EQ(help("", 20, 0), "Opens a.txt again");
    EXPECT_EQ(help("", 10, 0), "Opens a file from the disk");
    // Position 1 is Save, which got its help as identifier 11 above; the empty text takes it away
    // again.
    obj.act("Set Item Help", "File", "", 1, 1, "");
    EXPECT_EQ(help("", 11, 0), "");
    EXPECT_EQ(dataOf(file, 1), 0u) << "an item without traits and help has the data Windows gives it";
    obj.act("Set Item Help", "File", "", 13, 0, "");  // no help to take away: nothing written
    EXPECT_EQ(spy.count("SetMenuItemInfoA"), 2u) << "Save given a slot and its slot taken away; the others kept theirs";
    EXPECT_THAT(reportedErrors(obj), IsEmpty());
}

TEST_F(ItemHelpTest, WhatSetItemHelpRefuses) {
    const HMENU app = makePopup(obj, spy, "App");
    appendItems(app, {1});
    MENUITEMINFOA own{};
    own.cbSize = sizeof own;
    own.fMask = MIIM_DATA;
    own.dwItemData = 0x00401000;  // the application's own data
    // Written directly through Windows, so the object meets item data it did not put there. It has
    // to refuse the item with ERROR_ACCESS_DENIED, because storing its own value would destroy
    // this one.
    SetMenuItemInfoA(app, 0, TRUE, &own);
    struct Row {
        const char* menu;
        const char* submenu;
        int item;
        int method;
        int32_t error;
    };
    const Row rows[] = {
        {"File", "", 99, 0, ERROR_MENU_ITEM_NOT_FOUND},
        {"File", "", 9, 1, ERROR_MENU_ITEM_NOT_FOUND},
        {"Nowhere", "", 10, 0, 2},
        {"App", "", 1, 0, ERROR_ACCESS_DENIED},
    };
    for (const Row& row : rows) {
        // Without this the errors of earlier rows would still be listed, and ElementsAre expects
        // exactly one.
        obj.clearTriggers();
        obj.act("Set Item Help", row.menu, row.submenu, row.item, row.method, "Help");
        EXPECT_THAT(reportedErrors(obj), ElementsAre(row.error)) << row.menu << " item " << row.item;
    }
    EXPECT_EQ(dataOf(app, 0), 0x00401000u) << "the application's data is never written over";
    // A handle destroyed behind the store's back: by identifier the object finds no item and tells
    // why; by position GetMenuItemInfoA fails with Wine's own code (1456 where Windows gives 1401).
    DestroyMenu(app);
    obj.clearTriggers();
    obj.act("Set Item Help", "App", "", 1, 0, "Help");
    EXPECT_THAT(reportedErrors(obj), ElementsAre(ERROR_INVALID_MENU_HANDLE));
    obj.clearTriggers();
    obj.act("Set Item Help", "App", "", 0, 1, "Help");
    // By position the code differs between Wine and Windows, so the test checks that one error
    // came and not which.
    EXPECT_THAT(reportedErrors(obj), ::testing::SizeIs(1));
    EXPECT_EQ(obj.exprText("ItemHelp$", "App", "", 1, 0), "");
}

// The help lives with the item: items inserted before it move it, and a new item where a deleted one
// was has none of its help.
TEST_F(ItemHelpTest, TheHelpMovesWithItsItemAndGoesWithIt) {
    // The new item goes in at position 0 and pushes Open to position 1, where its help must now be
    // found.
    obj.act("Add Item", 5, "New", "File", "", 0, 1, "");
    EXPECT_EQ(help("", 1, 1), "Opens a file");
    EXPECT_EQ(help("", 0, 1), "");
    obj.act("Delete Item", 10, 0, "File", "");
    // The new item takes both the identifier 10 and the position 1 of the deleted one. Help kept
    // by either number instead of with the item would show up in the two checks below.
    obj.act("Add Item", 10, "Open again", "File", "", 1, 1, "");
    EXPECT_EQ(help("", 10, 0), "");
    EXPECT_EQ(help("", 1, 1), "");
    // The help is set on an item that already has a trait, and the traits are then rewritten
    // twice, so a write of one that dropped the other would show.
    obj.act("Set Item Behaviour", "File", "", 11, 0, 1);
    obj.act("Set Item Help", "File", "", 11, 0, "Saves");
    obj.act("Set Item Role", "File", "", 11, 0, 0);
    obj.act("Set Item Behaviour", "File", "", 11, 0, 0);
    EXPECT_EQ(help("", 11, 0), "Saves") << "writing the traits keeps the help";
    obj.act("Set Item Behaviour", "File", "", 11, 0, 1);
    EXPECT_THAT(obj.exprText("MenuOutline$", "File", ""), HasSubstr("&Save | 11 | Ctrl+S | toggles help=\"Saves\"\n"));
    EXPECT_THAT(reportedErrors(obj), IsEmpty());
}

// A menu has 127 slots; the slots of items that went are given again, their old texts dropped.
TEST_F(ItemHelpTest, AMenuHolds127ItemsWithHelpAndTheSlotsOfItemsThatWentComeBack) {
    const HMENU many = makePopup(obj, spy, "Many");
    for (int id = 1; id <= 128; ++id) {
        AppendMenuA(many, MF_STRING, static_cast<UINT_PTR>(id), "Item");
    }
    // Items 1 to 127 take up all the slots; item 128 exists but is left without help for the
    // refusal below.
    for (int id = 1; id <= 127; ++id) {
        obj.act("Set Item Help", "Many", "", id, 0, "Help " + std::to_string(id));
    }
    EXPECT_THAT(reportedErrors(obj), IsEmpty());
    obj.act("Set Item Help", "Many", "", 128, 0, "One too many");
    EXPECT_THAT(reportedErrors(obj), ElementsAre(ERROR_NOT_ENOUGH_MEMORY));
    obj.clearTriggers();
    for (int id = 1; id <= 127; ++id) {
        // The object is not told of these deletions, so the next Set Item Help has to find out for
        // itself that the slots are free.
        DeleteMenu(many, static_cast<UINT>(id), MF_BYCOMMAND);  // behind the object's back
    }
    obj.act("Set Item Help", "Many", "", 128, 0, "Now there is room");
    EXPECT_EQ(obj.exprText("ItemHelp$", "Many", "", 128, 0), "Now there is room");
    EXPECT_EQ(obj.exprText("MenuOutline$", "Many", ""), "Item | 128 | | help=\"Now there is room\"\n");
    EXPECT_THAT(reportedErrors(obj), IsEmpty());
}

TEST_F(ItemHelpTest, TheOutlineWritesTheHelpBackInQuotes) {
    // In an outline || stands for one | and, inside quotes, "" for one quote. Unquoted help, as on
    // Bar, takes its quotes as they are.
    obj.act("Build Menu from Outline", "Tools", 0,
            "Bar | 1 | | help=Runs || stops the \"bar\"\n"
            "Quoted | 2 | | help=\"She said \"\"no\"\"\" checked\n"
            "Sub | 3 | | help=\" edged \" name=\"Deeper\"\n"
            "    Inner | 4 | | help=x\n"
            "Empty | 5 | | help=\"\"\n");
    EXPECT_THAT(reportedErrors(obj), IsEmpty()) << obj.exprText("OutlineError$");
    const std::string written = obj.exprText("MenuOutline$", "Tools", "");
    // The written form is uniform whatever the input looked like: help is quoted with its inner
    // quotes doubled, checked comes before help=, name=Deeper loses quotes it does not need, and
    // an empty help is left out.
    EXPECT_EQ(written,
              "Bar | 1 | | help=\"Runs || stops the \"\"bar\"\"\"\n"
              "Quoted | 2 | | checked help=\"She said \"\"no\"\"\"\n"
              "Sub | 3 | | help=\" edged \" name=Deeper\n"
              "    Inner | 4 | | help=\"x\"\n"
              "Empty | 5\n");
    const std::vector<std::string> helps = {
        obj.exprText("ItemHelp$", "Tools", "", 1, 0), obj.exprText("ItemHelp$", "Tools", "", 2, 0),
        obj.exprText("ItemHelp$", "Tools", "", 3, 0), obj.exprText("ItemHelp$", "Tools", "Deeper", 4, 0),
        obj.exprText("ItemHelp$", "Tools", "", 5, 0)};
    EXPECT_THAT(helps, ElementsAre("Runs | stops the \"bar\"", "She said \"no\"", " edged ", "x", ""));
    // Building from the written text and writing it again must give the same text, so nothing is
    // lost or escaped twice.
    obj.act("Build Menu from Outline", "Again", 0, written);
    EXPECT_EQ(obj.exprText("MenuOutline$", "Again", ""), written);
}

TEST_F(ItemHelpTest, TheOutlinesHelpFaults) {
    std::string many;
    for (int k = 1; k <= 128; ++k) {
        many += "Item | " + std::to_string(k) + " | | help=h\n";
    }
    struct Row {
        std::string outline;
        const char* error;
    };
    // Columns count from 1 and point at the fault. In the row with no closing quote, help= starts
    // at column 11 and the opening quote is at 16; in the row after it, the quote that ends too
    // early is at 18.
    const Row rows[] = {
        {"a | 1 | | help=", "line 1, column 11: help= gives no help"},
        {"a | 1 | | help= x", "line 1, column 11: help= gives no help"},
        {"- | 1 | | help=\"x\"", "line 1, column 11: a separator takes no flag help=, only an identifier and break"},
        {"a | 1 | | help=\"x\" help=\"y\"", "line 1, column 20: the flag help= is written twice"},
        {"a | 1 | | help=\"x", "line 1, column 16: the quoted help has no closing quote"},
        {"a | 1 | | help=\"x\"y\"", "line 1, column 18: a quote inside a quoted help is written \"\""},
        {"a | 1 | | name=\"A\" name=\"B\"", "line 1, column 20: the flag name= is written twice"},
        {many, "line 128, column 16: more than 127 items with help in one menu"},
    };
    for (const Row& row : rows) {
        obj.clearTriggers();
        obj.act("Build Menu from Outline", "Bad", 0, row.outline);
        EXPECT_THAT(reportedErrors(obj), ElementsAre(ERROR_INVALID_DATA)) << row.outline;
        EXPECT_EQ(obj.exprText("OutlineError$"), row.error) << row.outline;
    }
    obj.clearTriggers();
    // The cut keeps the first 127 lines, which fill the root, and the item under More is the 128th
    // with help. It is accepted because it lies in another menu.
    obj.act("Build Menu from Outline", "Fine", 0,
            many.substr(0, many.find("Item | 128")) + "More\n    " + "x | 200 | | help=h\n");
    EXPECT_THAT(reportedErrors(obj), IsEmpty()) << "each menu has its own 127";
}

// Apply Menu State sets the help of the items whose line gives help= ("" takes it away) and leaves
// the others' as it is; Fill Menu from Outline gives the new items theirs.
TEST_F(ItemHelpTest, ApplyMenuStateAndFillMenuFromOutlineSetTheHelp) {
    // The a.txt line is not indented, yet it changes item 20 inside Recent.
    obj.act("Apply Menu State", "File",
            "&Open... | 10 | Ctrl+O\n"
            "&Save | 11 | Ctrl+S | help=\"Saves the file\"\n"
            "a.txt | 20 | | help=\"\"\n");
    EXPECT_EQ(help("", 10, 0), "Opens a file");
    EXPECT_EQ(help("", 11, 0), "Saves the file");
    EXPECT_EQ(help("", 20, 0), "");
    obj.act("Fill Menu from Outline", "File", "Recent", "b.txt | 21 | | help=\"The newest\"\nc.txt | 22\n");
    EXPECT_EQ(help("Recent", 0, 1), "The newest");
    EXPECT_EQ(help("Recent", 1, 1), "");
    // b.txt had its help at this same position 0, so a text left over from the first fill would
    // appear on d.txt.
    obj.act("Fill Menu from Outline", "File", "Recent", "d.txt | 23\n");
    EXPECT_EQ(help("Recent", 0, 1), "") << "the filled menu's old slots are gone with its items";
    EXPECT_THAT(reportedErrors(obj), IsEmpty()) << obj.exprText("OutlineError$");
}

}  // namespace
}  // namespace tarnwick::test
