// "On Menu Opening" with LastOpenedMenu$ and LastOpenedSubmenu$ (Tarnwick with extras): real popups
// and a real menu bar opened with keys and the pointer, an event that changes the items of the menu
// as it opens, the window menu, and menus that no stored menu has.
#include "expected_vocabulary.h"
#include "support/menu_checks.h"
#include "support/menu_driver.h"
#include "support/test_host.h"

#include <windows.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tarnwick::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr const char* kOnMenuOpening = "On Menu Opening";
using Opened = std::pair<std::string, std::string>;

const char* const kFileOutline =
    "Open | 1\n"
    "Recent | 2\n"
    "    a.txt | 21\n"
    "    Older | 22\n"
    "        b.txt | 221\n"
    "Exit | 3\n";

class MenuOpeningTest : public HostTest {
  protected:
    void SetUp() override {
        HostTest::SetUp();
        host::HostedObject::keepOnlyTriggersBelow(std::nullopt);  // this suite's condition is an extra
        obj.onTrigger(kOnMenuOpening, {"", ""}, [this](host::HostedObject& o) {
            opened.emplace_back(o.exprText("LastOpenedMenu$"), o.exprText("LastOpenedSubmenu$"));
        });
    }
    void TearDown() override {
        host::HostedObject::keepOnlyTriggersBelow(kFixedConditionCount);
        HostTest::TearDown();
    }

    void showDriven(const std::string& menu, std::vector<MenuDriver::Step> steps) {
        {
            MenuDriver driver(std::move(steps));
            obj.act("Display Popup Menu", menu, 600, 500, 0, 0, 0, 0, 0, 0, 0, 0, 0);
            EXPECT_FALSE(driver.watchdogFired()) << "the menu was still open; the watchdog closed it";
        }
        host.pumpFor(100);
    }

    // Opens the window's menu bar, as the user does with Alt and a letter or with the pointer, and
    // runs the steps inside its menu loop.
    void openMenuBarDriven(const std::function<void()>& open, std::vector<MenuDriver::Step> steps) {
        MenuDriver driver(std::move(steps));
        open();
        host.pumpFor(1500);
        EXPECT_FALSE(driver.watchdogFired()) << "the menu was still open; the watchdog closed it";
    }

    host::HostedObject obj;
    std::vector<Opened> opened;
};

TEST_F(MenuOpeningTest, APopupAndEachNamedSubmenuTriggerAsTheyOpen) {
    obj.act("Build Menu from Outline", "File", 0, kFileOutline);
    showDriven("File", {press(VK_DOWN), press(VK_DOWN), press(VK_RIGHT), idle(), press(VK_DOWN), press(VK_RIGHT),
                        idle(), press(VK_ESCAPE), press(VK_ESCAPE), press(VK_ESCAPE)});
    EXPECT_THAT(opened, ElementsAre(Opened{"File", ""}, Opened{"File", "Recent"}, Opened{"File", "Older"}));
    EXPECT_THAT(reportedErrors(obj), IsEmpty());
}

// The root made by the next build: its first CreatePopupMenu.
HMENU builtRoot(host::HostedObject& obj, host::CallSpy& spy, const char* name, const char* outline) {
    spy.clear();
    obj.act("Build Menu from Outline", name, 0, outline);
    return reinterpret_cast<HMENU>(static_cast<uintptr_t>(spy.calls("CreatePopupMenu").at(0).result));
}

TEST_F(MenuOpeningTest, TheConditionMatchesItsMenuAndSubmenuOrBlanks) {
    const HMENU file = builtRoot(obj, spy, "File", kFileOutline);
    obj.act("Build Menu from Outline", "Edit", 0, "Undo | 5");
    host.forwardToWindowProc(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(GetSubMenu(file, 1)), 1);
    ASSERT_THAT(opened, ElementsAre(Opened{"File", "Recent"}));
    struct Row {
        const char* menu;
        const char* submenu;
        bool matches;
    };
    const Row rows[] = {
        {"", "", true},      {"File", "", true},       {"File", "Recent", true}, {"", "Recent", true},
        {"Edit", "", false}, {"File", "Older", false}, {"file", "", false},      {"File", "recent", false},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(obj.cond(kOnMenuOpening, row.menu, row.submenu), row.matches)
            << "\"" << row.menu << "\", \"" << row.submenu << "\"";
    }
}

// A menu that opens inside another's opening event (a host that sends WM_INITMENUPOPUP to refresh
// another menu, a display from the event) has its own event; the outer one's handlers that come
// after it see their own menu again, which stays the last opened.
TEST_F(MenuOpeningTest, AnOpeningInsideAnotherOpeningsEventHasItsOwnValues) {
    const HMENU file = builtRoot(obj, spy, "File", kFileOutline);
    const HMENU edit = builtRoot(obj, spy, "Edit", "Undo | 5");
    obj.onTrigger(kOnMenuOpening, {"File", "Recent"}, [this, edit](host::HostedObject&) {
        host.forwardToWindowProc(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(edit), 0);
    });
    std::vector<Opened> seenAfter;
    obj.onTrigger(kOnMenuOpening, {"", ""}, [&seenAfter](host::HostedObject& o) {
        seenAfter.emplace_back(o.exprText("LastOpenedMenu$"), o.exprText("LastOpenedSubmenu$"));
    });
    host.forwardToWindowProc(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(GetSubMenu(file, 1)), 1);
    EXPECT_THAT(opened, ElementsAre(Opened{"File", "Recent"}, Opened{"Edit", ""}));
    EXPECT_THAT(seenAfter, ElementsAre(Opened{"Edit", ""}, Opened{"File", "Recent"}));
    EXPECT_EQ(obj.exprText("LastOpenedMenu$"), "File");
    EXPECT_EQ(obj.exprText("LastOpenedSubmenu$"), "Recent");
}

TEST_F(MenuOpeningTest, AMenuThatNoStoredMenuHasTriggersNothingAndTheWindowMenuDoes) {
    const HMENU foreign = CreatePopupMenu();
    obj.act("Build Menu from Outline", "File", 0, kFileOutline);
    host.forwardToWindowProc(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(foreign), 0);
    host.forwardToWindowProc(WM_INITMENUPOPUP, 0, 0);
    EXPECT_THAT(opened, IsEmpty());
    EXPECT_EQ(obj.exprText("LastOpenedMenu$"), "");

    obj.act("Load Window Menu", "Win");
    host.forwardToWindowProc(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(GetSystemMenu(host.window(), FALSE)),
                             MAKELPARAM(0, 1));
    EXPECT_THAT(opened, ElementsAre(Opened{"Win", ""}));
    obj.act("Revert Window Menu");
    DestroyMenu(foreign);
}

// The event's changes show in the menu as it opens: the first item is gone, a new one is last, and
// the choice of the new one arrives with its identifier.
TEST_F(MenuOpeningTest, AnEventAddsAndDeletesItemsAsTheMenuOpens) {
    obj.act("Build Menu from Outline", "File", 0, "Stale | 1\nKept | 2\n");
    obj.onTrigger(kOnMenuOpening, {"File", ""}, [](host::HostedObject& o) {
        o.act("Delete Item", 1, 0, "File", "");
        o.act("Add Item", 5, "Fresh", "File", "", -1, 1, "");
    });
    showDriven("File", {press(VK_DOWN), press(VK_DOWN), press(VK_RETURN)});
    EXPECT_THAT(reportedErrors(obj), IsEmpty());
    EXPECT_EQ(obj.exprInt("LastPopupItem"), 5);
    EXPECT_EQ(obj.exprText("MenuOutline$", "File", ""), "Kept | 2\nFresh | 5\n");
}

// A popup with no items, which Windows would not show, is filled as it opens and shown.
TEST_F(MenuOpeningTest, AnEmptyPopupFilledAsItOpensIsShown) {
    obj.act("Create Popup Menu", "Empty");
    obj.onTrigger(kOnMenuOpening, {"Empty", ""},
                  [](host::HostedObject& o) { o.act("Add Item", 7, "Filled", "Empty", "", -1, 1, ""); });
    showDriven("Empty", {press(VK_DOWN), press(VK_RETURN)});
    EXPECT_THAT(reportedErrors(obj), IsEmpty());
    EXPECT_THAT(opened, ElementsAre(Opened{"Empty", ""}));
    EXPECT_EQ(obj.exprInt("LastPopupItem"), 7);
}

class MenuBarOpeningTest : public MenuOpeningTest {
  protected:
    void SetUp() override {
        MenuOpeningTest::SetUp();
        obj.act("Build Menu from Outline", "Bar", 1, "&File\n    Open | 1\n&Edit\n    Undo | 5\n");
        obj.act("Assign Menu Bar", "Bar", 0);
        bar = GetMenu(host.window());
    }
    void TearDown() override {
        obj.act("Remove Menu Bar", 2);
        runXdotool("mousemove 5 5");
        MenuOpeningTest::TearDown();
    }
    HMENU bar = nullptr;
};

TEST_F(MenuBarOpeningTest, ADropDownOfTheMenuBarTriggersOpenedByKeysOrByThePointer) {
    ASSERT_NE(bar, nullptr);
    openMenuBarDriven([this] { PostMessageA(host.window(), WM_SYSCOMMAND, SC_KEYMENU, 'e'); },
                      {idle(), press(VK_ESCAPE), press(VK_ESCAPE)});
    EXPECT_THAT(opened, ElementsAre(Opened{"Bar", "Edit"}));

    opened.clear();
    RECT file{};
    ASSERT_TRUE(GetMenuItemRect(host.window(), bar, 0, &file));
    const std::string at =
        std::to_string((file.left + file.right) / 2) + " " + std::to_string((file.top + file.bottom) / 2);
    openMenuBarDriven([&at] { runXdotool("mousemove " + at + " click 1"); },
                      {idle(), idle(), press(VK_ESCAPE), press(VK_ESCAPE)});
    EXPECT_THAT(opened, ElementsAre(Opened{"Bar", "File"}));
}

}  // namespace
}  // namespace tarnwick::test
