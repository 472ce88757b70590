// Fill Menu from Outline (Tarnwick with extras): a stored menu or a named submenu refilled from one
// outline, keeping its handle where it stands (a popup, a submenu of the window's menu bar, a menu
// on the screen), its old items gone as Delete Item makes them go, the new submenus registered, and
// every refusal changing nothing.
#include "expected_vocabulary.h"
#include "support/bitmap_files.h"
#include "support/menu_checks.h"
#include "support/menu_driver.h"
#include "support/test_host.h"

#include <windows.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tarnwick::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

const char* const kFileOutline =
    "&Open | 1\n"
    "Open &Recent | 2 | | name=Recent\n"
    "    old.txt | 21\n"
    "    Older\n"
    "        oldest.txt | 221\n"
    "E&xit | 3\n";

class FillMenuTest : public HostTest {
  protected:
    void SetUp() override {
        HostTest::SetUp();
        spy.clear();
        obj.act("Build Menu from Outline", "File", 0, kFileOutline);
        const std::vector<host::CallRecord> made = spy.calls("CreatePopupMenu");
        file = handle(made.at(0).result);
        recent = handle(made.at(1).result);
        older = handle(made.at(2).result);
        spy.clear();
    }

    static HMENU handle(uint32_t word) { return reinterpret_cast<HMENU>(static_cast<uintptr_t>(word)); }

    void fill(const std::string& submenu, const std::string& outline) {
        obj.act("Fill Menu from Outline", "File", submenu, outline);
    }
    std::string outlineOf(const std::string& submenu = "") { return obj.exprText("MenuOutline$", "File", submenu); }
    std::vector<std::string> submenuNames() {
        std::vector<std::string> names;
        for (int k = 0; k < obj.exprInt("TotalSubmenus", "File"); ++k) {
            names.push_back(obj.exprText("StoredSubmenuAt$", "File", k));
        }
        return names;
    }

    host::HostedObject obj;
    HMENU file = nullptr;
    HMENU recent = nullptr;
    HMENU older = nullptr;
};

TEST_F(FillMenuTest, TheRootKeepsItsHandleAndItsOldSubmenusGo) {
    fill("",
         "&New | 10 | Ctrl+N\n&Tools\n    Ruler | 11 | | toggles checked\n    Deeper | | | name=Deep\n-\nQuit | 12\n");
    EXPECT_THAT(reportedErrors(obj), IsEmpty());
    EXPECT_EQ(
        outlineOf(),
        "&New | 10 | Ctrl+N\n&Tools\n    Ruler | 11 | | checked toggles\n    Deeper | | | name=Deep\n-\nQuit | 12\n");
    EXPECT_EQ(GetMenuItemCount(file), 4) << "the same handle, filled";
    EXPECT_FALSE(IsMenu(recent)) << "the old submenus are destroyed";
    EXPECT_FALSE(IsMenu(older));
    EXPECT_THAT(submenuNames(), ElementsAre("Tools", "Deep"));
    EXPECT_EQ(spy.count("DrawMenuBar"), 1u);
    EXPECT_EQ(spy.count("SetMenuInfo"), 0u) << "the menu keeps its style";
    host.forwardToWindowProc(WM_MENUCOMMAND, 0, reinterpret_cast<LPARAM>(GetSubMenu(file, 1)));
    EXPECT_FALSE(obj.cond("Item is Checked", 11, 0, "File", "")) << "the new items look after themselves";
}

TEST_F(FillMenuTest, ANamedSubmenuIsRefilledWhereItStandsInTheWindowsMenuBar) {
    spy.clear();
    obj.act("Build Menu from Outline", "Bar", 1,
            "&File\n    Open | 1\n    &Recent | | | name=Recent\n        a | 5\n&Help | 9\n");
    obj.act("Assign Menu Bar", "Bar", 0);
    const HMENU bar = GetMenu(host.window());
    const HMENU barRecent = GetSubMenu(GetSubMenu(bar, 0), 1);
    obj.act("Fill Menu from Outline", "Bar", "Recent", "one.txt | 41\ntwo.txt | 42\nMore\n    three.txt | 43\n");
    EXPECT_THAT(reportedErrors(obj), IsEmpty());
    EXPECT_EQ(GetSubMenu(GetSubMenu(bar, 0), 1), barRecent) << "the submenu stays in the bar";
    EXPECT_EQ(obj.exprText("MenuOutline$", "Bar", "Recent"), "one.txt | 41\ntwo.txt | 42\nMore\n    three.txt | 43\n");
    EXPECT_EQ(obj.exprInt("TotalSubmenus", "Bar"), 3);
    EXPECT_EQ(obj.exprText("StoredSubmenuAt$", "Bar", 1), "Recent") << "its own entry stays";
    EXPECT_EQ(obj.exprText("StoredSubmenuAt$", "Bar", 2), "More");
    obj.act("Remove Menu Bar", 2);
}

// The Recent list refilled by one action as its submenu opens: each opening shows the list of that
// moment, and its choice arrives with the new item's identifier.
TEST_F(FillMenuTest, ARecentListFilledAsItOpens) {
    host::HostedObject::keepOnlyTriggersBelow(std::nullopt);
    int openings = 0;
    obj.onTrigger("On Menu Opening", {"File", "Recent"}, [&openings](host::HostedObject& o) {
        ++openings;
        o.act("Fill Menu from Outline", "File", "Recent",
              "&1 notes.txt | 41\n&2 plan.txt | 42\n" + std::string(openings > 1 ? "&3 todo.txt | 43\n" : ""));
    });
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE("opening " + std::to_string(round));
        {
            MenuDriver driver(
                {press(VK_DOWN), press(VK_DOWN), press(VK_RIGHT), idle(), press(VK_END), press(VK_RETURN)});
            obj.act("Display Popup Menu", "File", 600, 300, 0, 0, 0, 0, 0, 0, 0, 0, 0);
            EXPECT_FALSE(driver.watchdogFired());
        }
        EXPECT_EQ(obj.exprInt("LastPopupItem"), round == 1 ? 42 : 43);
        EXPECT_EQ(GetMenuItemCount(recent), round + 1);
    }
    EXPECT_FALSE(IsMenu(older)) << "what the first fill took away";
    EXPECT_THAT(reportedErrors(obj), IsEmpty());
    host::HostedObject::keepOnlyTriggersBelow(kFixedConditionCount);
}

// A submenu on the screen that the fill takes away goes as Delete Item makes it go: out of the menu
// and the store at once, destroyed once the menu loop has ended.
TEST_F(FillMenuTest, ASubmenuOnTheScreenIsDestroyedAfterItsLoop) {
    bool stillThereDuringTheLoop = false;
    {
        MenuDriver driver({press(VK_DOWN), press(VK_DOWN), press(VK_RIGHT), idle(),
                           [&] {
                               fill("", "Fresh | 7\n");
                               stillThereDuringTheLoop = IsMenu(recent) != FALSE;
                           },
                           idle(), press(VK_ESCAPE), press(VK_ESCAPE)});
        obj.act("Display Popup Menu", "File", 600, 300, 0, 0, 0, 0, 0, 0, 0, 0, 0);
        EXPECT_FALSE(driver.watchdogFired());
    }
    host.pumpFor(100);
    EXPECT_TRUE(stillThereDuringTheLoop);
    EXPECT_FALSE(IsMenu(recent));
    EXPECT_EQ(outlineOf(), "Fresh | 7\n");
    EXPECT_THAT(submenuNames(), IsEmpty());
    EXPECT_THAT(reportedErrors(obj), IsEmpty());
}

// A popup being shown keeps its place on the screen, refilled from a timer's event (the host's own
// timer, say), and the user chooses among its new items.
TEST_F(FillMenuTest, APopupBeingShownIsRefilledWhereItIs) {
    obj.act("Build Menu from Outline", "Plain", 0, "Old | 1\nOlder | 2\n");
    {
        MenuDriver driver({idle(), [this] { obj.act("Fill Menu from Outline", "Plain", "", "New | 5\nNewer | 6\n"); },
                           idle(), press(VK_DOWN), press(VK_DOWN), press(VK_RETURN)});
        obj.act("Display Popup Menu", "Plain", 600, 300, 0, 0, 0, 0, 0, 0, 0, 0, 0);
        EXPECT_FALSE(driver.watchdogFired());
    }
    EXPECT_EQ(obj.exprInt("LastPopupItem"), 6);
    EXPECT_EQ(obj.exprText("MenuOutline$", "Plain", ""), "New | 5\nNewer | 6\n");
    EXPECT_THAT(reportedErrors(obj), IsEmpty());
}

TEST_F(FillMenuTest, WhatTheOldItemsShowedIsReleased) {
    BitmapFiles files{"tarnwick-fill-menu"};
    obj.act("From Bitmap/Bank", files.bmp("icon.bmp"), 1, 0, "File", "", 0);
    obj.act("From Bitmap/Bank", files.bmp("other.bmp"), 221, 0, "File", "", 0);
    const std::vector<host::CallRecord> loads = spy.calls("LoadImageA");
    ASSERT_EQ(loads.size(), 2u);
    fill("", "Plain | 1\n");
    for (const host::CallRecord& load : loads) {
        EXPECT_EQ(GetObjectType(reinterpret_cast<HGDIOBJ>(static_cast<uintptr_t>(load.result))), 0u);
    }
    EXPECT_THAT(reportedErrors(obj), IsEmpty());
}

// Each row's refusal is reported before anything changes: no item goes or comes.
TEST_F(FillMenuTest, EveryRefusalChangesNothing) {
    obj.act("Add Submenu", 8, "Tools", "Tools", "File", "", -1, 1);
    struct Row {
        const char* what;
        const char* menu;
        const char* submenu;
        std::string outline;
        int32_t error;
        const char* outlineError;
    };
    const Row rows[] = {
        {"a wrong outline", "File", "", "a | 1\nb | x", 13,
         "line 2, column 5: the identifier x is not a number from 1 to 65535"},
        {"two submenus of one name in the outline", "File", "Recent", "a | | | name=A\nb | | | name=A", 13,
         "line 2, column 14: a second submenu named \"A\""},
        {"a name that a submenu the fill keeps has", "File", "Recent", "a | 1\nTools\n    x | 2\n", 13,
         "line 2, column 1: the menu has a submenu named \"Tools\" already"},
        {"the filled submenu's own name", "File", "Recent", "a | | | name=Recent", 13,
         "line 1, column 14: the menu has a submenu named \"Recent\" already"},
        {"a menu that is not stored", "Nope", "", "a | 1", 2, ""},
        {"a submenu that is not stored", "File", "Nope", "a | 1", 2, ""},
    };
    const std::string before = outlineOf();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        obj.clearTriggers();
        spy.clear();
        obj.act("Fill Menu from Outline", row.menu, row.submenu, row.outline);
        EXPECT_THAT(reportedErrors(obj), ElementsAre(row.error));
        EXPECT_EQ(obj.exprText("OutlineError$"), row.outlineError);
        EXPECT_THAT(callsAmong(spy, {"InsertMenuItemA", "DeleteMenu", "RemoveMenu", "CreatePopupMenu", "DrawMenuBar"}),
                    IsEmpty());
        EXPECT_EQ(outlineOf(), before);
    }
}

// The names of the submenus that go may come again, and an empty outline leaves an empty menu.
TEST_F(FillMenuTest, TheNamesOfTheSubmenusThatGoMayComeAgain) {
    fill("", "Again | | | name=Recent\n    Older\n        x | 5\n");
    EXPECT_THAT(reportedErrors(obj), IsEmpty());
    EXPECT_THAT(submenuNames(), ElementsAre("Recent", "Older"));
    fill("Recent", "");
    EXPECT_THAT(reportedErrors(obj), IsEmpty());
    EXPECT_EQ(outlineOf(), "Again | | | name=Recent\n");
    EXPECT_THAT(submenuNames(), ElementsAre("Recent"));
}

// A stored menu whose handle was destroyed behind the store's back is reported as Set Text reports it.
TEST_F(FillMenuTest, ADestroyedMenuIsReportedAsSetTextReportsIt) {
    ASSERT_TRUE(DestroyMenu(file));
    fill("", "a | 1\n");
    obj.act("Set Text", 1, 0, "b", "", "File", "");
    EXPECT_THAT(reportedErrors(obj), ElementsAre(ERROR_INVALID_MENU_HANDLE, ERROR_INVALID_MENU_HANDLE));
}

}  // namespace
}  // namespace tarnwick::test
