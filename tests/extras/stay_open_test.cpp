// Items that keep their menu open (Tarnwick with extras): chosen with the real pointer or with Enter
// or Space, such an item toggles its check or moves its group's mark, its menu is redrawn and its
// event runs, while the popup window stays on the screen; Escape, a click elsewhere and another
// item close the menu as usual. In popups, their submenus and the stored menu bar; never in the
// host's own menus. The thread's WH_MSGFILTER hook lives while such a menu is open.
#include "expected_vocabulary.h"
#include "support/menu_checks.h"
#include "support/menu_driver.h"
#include "support/test_host.h"
#include "support/unloading.h"

#include <windows.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tarnwick::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr const char* kOnPopupItemSelected = "On Popup Item Selected";
constexpr const char* kOnMenuBarItemSelected = "On Menu Bar Item Selected";
constexpr const char* kOnMenuClosed = "On Menu Closed";
constexpr int32_t kChosen = 0;
constexpr int32_t kDismissed = 1;
constexpr int32_t kClosedByApplication = 2;
constexpr const char* kPopupMenuClass = "#32768";

// Positions in the comments; Down from nothing highlighted reaches Grid first.
const char* const kViewOutline =
    "&Grid | 10 | | toggles checked stays-open\n"      // 0
    "&Snap | 11 | | toggles stays-open\n"              // 1
    "-\n"                                              // 2
    "&Fine | 21 | | radio checked group stays-open\n"  // 3
    "&Coarse | 22 | | radio group stays-open\n"        // 4
    "&Off | 23 | | radio group stays-open\n"           // 5
    "-\n"                                              // 6
    "&Layers\n"                                        // 7
    "    &Background | 31 | | toggles checked stays-open\n"
    "    &Ink | 32 | | toggles stays-open\n"
    "&Close | 40\n";  // 8

// The visible popup window that shows the menu, or null.
HWND popupWindowOf(HMENU menu) {
    for (HWND window = FindWindowExA(nullptr, nullptr, kPopupMenuClass, nullptr); window;
         window = FindWindowExA(nullptr, window, kPopupMenuClass, nullptr)) {
        if (IsWindowVisible(window) && reinterpret_cast<HMENU>(SendMessageA(window, MN_GETHMENU, 0, 0)) == menu) {
            return window;
        }
    }
    return nullptr;
}

// The pixels of the item's check-mark column (a square as high as the item, at its left) that differ
// from its corner, as the popup window holds them now: none without a mark, some with one. Read from
// the window's own surface, so only what was painted counts.
int checkMarkInk(HMENU menu, UINT position) {
    const HWND window = popupWindowOf(menu);
    RECT item{};
    if (!window || !GetMenuItemRect(nullptr, menu, position, &item)) {
        return -1;
    }
    POINT corner{item.left, item.top};
    ScreenToClient(window, &corner);
    const int side = item.bottom - item.top;
    const HDC dc = GetDC(window);
    const COLORREF background = GetPixel(dc, corner.x + 1, corner.y + 1);
    int ink = 0;
    for (int y = 1; y < side - 1; ++y) {
        for (int x = 1; x < side - 1; ++x) {
            ink += GetPixel(dc, corner.x + x, corner.y + y) != background ? 1 : 0;
        }
    }
    ReleaseDC(window, dc);
    return ink;
}

class StayOpenTest : public HostTest {
  protected:
    void SetUp() override {
        HostTest::SetUp();
        spy.clear();
        obj.act("Build Menu from Outline", "View", 0, kViewOutline);
        view = builtRoot(spy);
        layers = GetSubMenu(view, 7);
        obj.onTrigger(kOnPopupItemSelected, {-1, ""}, [this](host::HostedObject& o) {
            events.push_back(o.exprInt("LastPopupItem("));
            openInEvent.push_back(popupWindowOf(view) != nullptr);
        });
        // A choice of an item that stays open closes nothing: the close comes once, as the menu closes.
        obj.onTrigger(kOnMenuClosed, {""}, [this](host::HostedObject& o) {
            closes.push_back(o.exprInt("LastCloseReason("));
            choicesBeforeClose.push_back(events.size());
        });
    }

    void TearDown() override {
        runXdotool("mousemove 5 5");
        HostTest::TearDown();
    }

    // The identifiers of View's checked items, in order: what Item is Checked answers.
    std::string checked() {
        std::string ids;
        for (int id : {10, 11, 21, 22, 23, 31, 32}) {
            if (obj.cond("Item is Checked", id, 0, "View", "")) {
                ids += (ids.empty() ? "" : " ") + std::to_string(id);
            }
        }
        return ids;
    }

    // A step that notes what is checked and whether View's popup window is on the screen.
    MenuDriver::Step look() {
        return [this] { looks.push_back(checked() + (popupWindowOf(view) ? " (open)" : " (closed)")); };
    }

    // Shows View driven by the steps; whether the display returned before the watchdog.
    bool showDriven(std::vector<MenuDriver::Step> steps) {
        bool closedByItself = false;
        {
            MenuDriver driver(std::move(steps), 80);
            obj.act("Display Popup Menu", "View", 600, 300, 0, 0, 0, 0, 0, 0, 0, 0, 0);
            closedByItself = !driver.watchdogFired();
        }
        host.pumpFor(60);
        return closedByItself;
    }

    host::HostedObject obj;
    HMENU view = nullptr;
    HMENU layers = nullptr;
    std::vector<int32_t> events;             // the item of each "On Popup Item Selected"
    std::vector<bool> openInEvent;           // whether View's window was on the screen as it ran
    std::vector<std::string> looks;          // what each look() step saw
    std::vector<int32_t> closes;             // the reason of each "On Menu Closed"
    std::vector<size_t> choicesBeforeClose;  // how many choices' events had run at each close
};

TEST_F(StayOpenTest, ThreeTogglesByKeysLeaveThePopupOpenAndEscapeClosesIt) {
    std::vector<bool> gridHighlighted;
    const auto highlight = [&] { gridHighlighted.push_back((GetMenuState(view, 0, MF_BYPOSITION) & MF_HILITE) != 0); };
    EXPECT_TRUE(showDriven({press(VK_DOWN), press(VK_RETURN), look(), highlight, press(VK_RETURN), look(),
                            press(VK_SPACE), look(), highlight, press(VK_ESCAPE)}));
    EXPECT_THAT(looks, ElementsAre("21 31 (open)", "10 21 31 (open)", "21 31 (open)"));
    EXPECT_THAT(events, ElementsAre(10, 10, 10)) << "once a toggle, none for Escape";
    EXPECT_THAT(openInEvent, ElementsAre(true, true, true));
    EXPECT_THAT(gridHighlighted, ElementsAre(true, true)) << "the item stays highlighted";
    EXPECT_THAT(closes, ElementsAre(kDismissed));
    EXPECT_EQ(popupWindowOf(view), nullptr);
    EXPECT_THAT(reportedErrors(obj), IsEmpty());
}

// The repeats of Enter held down are taken too, so that the menu stays open, but choose nothing.
TEST_F(StayOpenTest, AKeyHeldDownChoosesOnce) {
    const auto repeat = [] { PostMessageA(testHost().window(), WM_KEYDOWN, VK_RETURN, 1 << 30); };
    EXPECT_TRUE(showDriven({press(VK_DOWN), press(VK_RETURN), repeat, repeat, look(), press(VK_ESCAPE)}));
    EXPECT_THAT(looks, ElementsAre("21 31 (open)"));
    EXPECT_THAT(events, ElementsAre(10));
    EXPECT_THAT(closes, ElementsAre(kDismissed));
}

// The trait and the item's help share the item's data: each action keeps what the other wrote.
TEST_F(StayOpenTest, TheTraitAndTheHelpKeepEachOther) {
    obj.act("Build Menu from Outline", "M", 0, "a | 1 | | toggles help=\"Tip\"\n");
    struct Row {
        std::function<void()> act;
        const char* written;
    };
    const Row rows[] = {
        {[this] { obj.act("Set Item Stays Open", "M", "", 1, 0, 1); }, "a | 1 | | toggles stays-open help=\"Tip\"\n"},
        {[this] { obj.act("Set Item Help", "M", "", 1, 0, "Other"); }, "a | 1 | | toggles stays-open help=\"Other\"\n"},
        {[this] { obj.act("Set Item Stays Open", "M", "", 1, 0, 0); }, "a | 1 | | toggles help=\"Other\"\n"},
        {[this] { obj.act("Set Item Stays Open", "M", "", 1, 0, 1); }, "a | 1 | | toggles stays-open help=\"Other\"\n"},
        {[this] { obj.act("Set Item Behaviour", "M", "", 1, 0, 0); }, "a | 1 | | stays-open help=\"Other\"\n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.written);
        row.act();
        EXPECT_EQ(obj.exprText("MenuOutline$", "M", ""), row.written);
    }
    EXPECT_THAT(reportedErrors(obj), IsEmpty());
}

// Each click's toggle shows at once: the mark's pixels are read from the popup's window after it.
TEST_F(StayOpenTest, ThreeClicksToggleAndTheMarkIsRedrawnEachTime) {
    std::vector<int> ink;
    const auto inkOfSnap = [&] { ink.push_back(checkMarkInk(view, 1)); };
    EXPECT_TRUE(showDriven({idle(), inkOfSnap, clickOn(view, 1), look(), inkOfSnap, clickOn(view, 1), look(), inkOfSnap,
                            clickOn(view, 1), look(), inkOfSnap, press(VK_ESCAPE)}));
    EXPECT_THAT(looks, ElementsAre("10 11 21 31 (open)", "10 21 31 (open)", "10 11 21 31 (open)"));
    EXPECT_THAT(events, ElementsAre(11, 11, 11));
    ASSERT_EQ(ink.size(), 4u);
    EXPECT_EQ(ink[0], 0) << "Snap starts without a mark";
    EXPECT_GT(ink[1], 0) << "the first toggle's mark is painted";
    EXPECT_EQ(ink[2], 0) << "the second toggle's mark is gone";
    EXPECT_GT(ink[3], 0);
    EXPECT_THAT(closes, ElementsAre(kDismissed));
    EXPECT_THAT(reportedErrors(obj), IsEmpty());
}

TEST_F(StayOpenTest, ARadioGroupsMarkMovesTwiceWithoutClosing) {
    EXPECT_TRUE(showDriven({press(VK_DOWN), press(VK_DOWN), press(VK_DOWN), press(VK_DOWN), press(VK_RETURN), look(),
                            press(VK_DOWN), press(VK_RETURN), look(), press(VK_ESCAPE)}));
    EXPECT_THAT(looks, ElementsAre("10 22 31 (open)", "10 23 31 (open)"));
    EXPECT_THAT(events, ElementsAre(22, 23));
    EXPECT_THAT(closes, ElementsAre(kDismissed));
    EXPECT_EQ(itemAt(view, 5).type, static_cast<UINT>(MFT_RADIOCHECK)) << "the moved mark is a radio mark";
    EXPECT_THAT(reportedErrors(obj), IsEmpty());
}

// A submenu opened by its mnemonic highlights its first item; both stay on the screen.
TEST_F(StayOpenTest, InASubmenuByKeyAndByClick) {
    const auto bothOpen = [this] { looks.push_back(popupWindowOf(layers) && popupWindowOf(view) ? "both" : "not"); };
    const auto typeCharacter = [](char c) {
        return [c] { PostMessageA(testHost().window(), WM_CHAR, static_cast<WPARAM>(c), 0); };
    };
    EXPECT_TRUE(showDriven({typeCharacter('l'), idle(), press(VK_RETURN), look(), bothOpen, clickOn(layers, 1), look(),
                            bothOpen, press(VK_ESCAPE), press(VK_ESCAPE)}));
    EXPECT_THAT(looks, ElementsAre("10 21 (open)", "both", "10 21 32 (open)", "both"));
    EXPECT_THAT(events, ElementsAre(31, 32));
    EXPECT_THAT(closes, ElementsAre(kDismissed));
    EXPECT_THAT(reportedErrors(obj), IsEmpty());
}

// Escape, a click beside the menu and another item's choice close it as usual: no event for the
// first two, one for the item chosen.
TEST_F(StayOpenTest, WhatClosesTheMenuAsUsual) {
    struct Row {
        const char* what;
        std::vector<MenuDriver::Step> close;
        std::vector<int32_t> events;
        int32_t closedBecause;
    };
    Row rows[] = {
        {"Escape", {press(VK_ESCAPE)}, {10}, kDismissed},
        {"a click beside the menu", {[] { runXdotool("mousemove 40 40 click 1"); }}, {10}, kDismissed},
        {"another item", {press(VK_UP), press(VK_RETURN)}, {10, 40}, kChosen},
        {"another item clicked", {clickOn(view, 8)}, {10, 40}, kChosen},
        {"Snap's own mnemonic, which chooses at once",
         {[] { PostMessageA(testHost().window(), WM_CHAR, 's', 0); }},
         {10, 11},
         kChosen},
    };
    for (Row& row : rows) {
        SCOPED_TRACE(row.what);
        events.clear();
        closes.clear();
        std::vector<MenuDriver::Step> steps{press(VK_DOWN), press(VK_RETURN)};
        steps.insert(steps.end(), row.close.begin(), row.close.end());
        EXPECT_TRUE(showDriven(std::move(steps))) << "the menu closed by itself";
        EXPECT_EQ(popupWindowOf(view), nullptr);
        EXPECT_EQ(events, row.events);
        EXPECT_THAT(closes, ElementsAre(row.closedBecause)) << "once, as the menu closed";
    }
    EXPECT_THAT(reportedErrors(obj), IsEmpty());
}

// Escape already waiting behind Enter closes the menu before the taken choice's timer comes: the
// choice is still made, and its event runs before the menu's close.
TEST_F(StayOpenTest, AChoiceTakenJustBeforeTheMenuClosesRunsBeforeTheClose) {
    const MenuDriver::Step enterThenEscape = [] {
        press(VK_RETURN)();
        press(VK_ESCAPE)();
    };
    EXPECT_TRUE(showDriven({press(VK_DOWN), enterThenEscape}));
    EXPECT_EQ(popupWindowOf(view), nullptr);
    EXPECT_THAT(events, ElementsAre(10));
    EXPECT_EQ(checked(), "21 31") << "Grid's check toggled off";
    EXPECT_THAT(closes, ElementsAre(kDismissed));
    EXPECT_THAT(choicesBeforeClose, ElementsAre(1u)) << "the choice's event before the close";
    EXPECT_THAT(reportedErrors(obj), IsEmpty());
}

// The event deletes the menu it was chosen in: the menu closes, and its handle goes once its loop
// has ended; the hook goes with the loop.
TEST_F(StayOpenTest, AnEventThatDeletesItsOwnMenu) {
    obj.onTrigger(kOnPopupItemSelected, {10, "View"}, [](host::HostedObject& o) { o.act("Delete Menu", "View", 0); });
    EXPECT_TRUE(showDriven({press(VK_DOWN), press(VK_RETURN)})) << "the deletion closed the menu";
    EXPECT_THAT(events, ElementsAre(10));
    EXPECT_FALSE(IsMenu(view)) << "destroyed after its loop";
    EXPECT_FALSE(obj.cond("Menu Exists", "View"));
    EXPECT_EQ(spy.count("UnhookWindowsHookEx"), 1u);
    EXPECT_THAT(closes, ElementsAre(kClosedByApplication));
    EXPECT_THAT(reportedErrors(obj), IsEmpty());
}

// The event ends another object, made before the one whose menu is open: what follows the event
// target's menus stays, so its items still keep their menu open.
TEST_F(StayOpenTest, AnotherObjectsEndInTheEventLeavesTheMenuOpen) {
    host::HostedObject front(host);  // made last: the event target
    front.act("Build Menu from Outline", "Front", 0, kViewOutline);
    std::vector<int32_t> frontEvents;
    std::vector<bool> openAfter;
    front.onTrigger(kOnPopupItemSelected, {-1, ""}, [&](host::HostedObject& o) {
        frontEvents.push_back(o.exprInt("LastPopupItem("));
        obj.destroy();
    });
    const MenuDriver::Step lookOpen = [&] {
        openAfter.push_back(FindWindowExA(nullptr, nullptr, kPopupMenuClass, nullptr) != nullptr &&
                            IsWindowVisible(FindWindowExA(nullptr, nullptr, kPopupMenuClass, nullptr)));
    };
    {
        MenuDriver driver({press(VK_DOWN), press(VK_RETURN), lookOpen, press(VK_RETURN), lookOpen, press(VK_ESCAPE)},
                          80);
        front.act("Display Popup Menu", "Front", 600, 300, 0, 0, 0, 0, 0, 0, 0, 0, 0);
        EXPECT_FALSE(driver.watchdogFired());
    }
    host.pumpFor(60);
    EXPECT_FALSE(obj.alive());
    EXPECT_THAT(frontEvents, ElementsAre(10, 10));
    EXPECT_THAT(openAfter, ElementsAre(true, true)) << "the menu stayed open after the other object's end";
    EXPECT_TRUE(front.cond("Item is Checked", 10, 0, "Front", "")) << "toggled twice";
    EXPECT_THAT(reportedErrors(front), IsEmpty());
}

// The hook is installed as a menu with such an item opens and taken off as the loop ends; a menu
// without one installs none.
TEST_F(StayOpenTest, TheHookLivesWhileSuchAMenuIsOpen) {
    obj.act("Build Menu from Outline", "Plain", 0, "a | 1 | | toggles\n");
    const auto msgFilterHooks = [this] {
        size_t count = 0;
        for (const host::CallRecord& call : spy.calls("SetWindowsHookExA")) {
            count += static_cast<int>(call.arg(0)) == WH_MSGFILTER ? 1 : 0;
        }
        return count;
    };
    spy.clear();
    {
        MenuDriver driver({idle(), press(VK_ESCAPE)});
        obj.act("Display Popup Menu", "Plain", 600, 300, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    }
    EXPECT_EQ(msgFilterHooks(), 0u) << "no item of Plain stays open";
    size_t unhooksWhileOpen = 99;
    EXPECT_TRUE(showDriven({idle(), [&] { unhooksWhileOpen = spy.count("UnhookWindowsHookEx"); }, press(VK_ESCAPE)}));
    EXPECT_EQ(msgFilterHooks(), 1u);
    EXPECT_EQ(unhooksWhileOpen, 0u);
    ASSERT_EQ(spy.count("UnhookWindowsHookEx"), 1u);
    EXPECT_EQ(spy.calls("UnhookWindowsHookEx").front().arg(0), spy.calls("SetWindowsHookExA").front().result);
}

// Without the hook, or without the timer that makes the choice it took, nothing is reported: the
// item closes its menu as any other item, its choice made as usual; the hook comes at the next
// opening.
TEST_F(StayOpenTest, WithoutTheHookOrItsTimerTheItemClosesItsMenu) {
    for (const char* call : {"SetWindowsHookExA", "SetTimer"}) {
        SCOPED_TRACE(call);
        events.clear();
        looks.clear();
        obj.act("Set Check", 10, 0, 1, "View", "");
        spy.clear();
        // Twice: Enter, which goes on to the menu, comes again as its character.
        spy.failCall(call, 1, 0, ERROR_NOT_ENOUGH_MEMORY);
        spy.failCall(call, 2, 0, ERROR_NOT_ENOUGH_MEMORY);
        EXPECT_TRUE(showDriven({press(VK_DOWN), press(VK_RETURN)})) << "the menu closed with the choice";
        EXPECT_THAT(events, ElementsAre(10));
        EXPECT_EQ(checked(), "21 31") << "the choice still toggled Grid";
        EXPECT_THAT(reportedErrors(obj), IsEmpty());
        spy.clearFailures();  // the hook's second call never came: one opening installs it once
        EXPECT_TRUE(showDriven({press(VK_DOWN), press(VK_RETURN), look(), press(VK_ESCAPE)}));
        EXPECT_THAT(looks, ElementsAre("10 21 31 (open)")) << "the next opening";
    }
}

// The host's own popup, with an item whose data reads as an item that stays open: left alone.
TEST_F(StayOpenTest, TheHostsOwnPopupIsLeftAlone) {
    const HMENU own = CreatePopupMenu();
    AppendMenuA(own, MF_STRING, 77, "Own");
    MENUITEMINFOA data{};
    data.cbSize = sizeof data;
    data.fMask = MIIM_DATA;
    data.dwItemData = 0xE7A50101u;  // toggles, stays open
    SetMenuItemInfoA(own, 0, TRUE, &data);
    spy.clear();
    bool closedByItself = false;
    {
        MenuDriver driver({press(VK_DOWN), press(VK_RETURN)});
        TrackPopupMenu(own, 0, 600, 300, 0, host.window(), nullptr);
        closedByItself = !driver.watchdogFired();
    }
    host.pumpFor(60);
    EXPECT_TRUE(closedByItself);
    EXPECT_EQ(spy.count("SetWindowsHookExA"), 0u);
    DestroyMenu(own);
}

// Snap's event shows the host's own popup inside View's loop, with the hook installed: Enter there
// chooses the host's item, which closes both menus, and Snap is not chosen again.
TEST_F(StayOpenTest, TheHostsOwnPopupShownFromTheEventIsLeftAlone) {
    const HMENU own = CreatePopupMenu();
    AppendMenuA(own, MF_STRING, 77, "Own");
    bool ownReturned = false;
    obj.onTrigger(kOnPopupItemSelected, {11, "View"}, [&](host::HostedObject&) {
        TrackPopupMenu(own, 0, 300, 300, 0, testHost().window(), nullptr);
        ownReturned = true;
    });
    EXPECT_TRUE(showDriven({press(VK_DOWN), press(VK_DOWN), press(VK_RETURN), press(VK_DOWN), press(VK_RETURN)}));
    EXPECT_TRUE(ownReturned);
    EXPECT_THAT(events, ElementsAre(11));
    EXPECT_EQ(checked(), "10 11 21 31");
    DestroyMenu(own);
    EXPECT_THAT(reportedErrors(obj), IsEmpty());
}

TEST_F(StayOpenTest, InTheStoredMenuBarsDropDown) {
    obj.act("Build Menu from Outline", "Bar", 1, "&View\n    &Grid | 10 | | toggles stays-open\n    &Close | 40\n");
    obj.act("Assign Menu Bar", "Bar", 0);
    const HMENU dropDown = GetSubMenu(GetMenu(host.window()), 0);
    std::vector<int32_t> barEvents;
    std::vector<std::string> seen;
    obj.onTrigger(kOnMenuBarItemSelected, {-1},
                  [&](host::HostedObject& o) { barEvents.push_back(o.exprInt("LastMenuBarItem(")); });
    const auto lookAtBar = [&] {
        seen.push_back(std::string(obj.cond("Item is Checked", 10, 0, "Bar", "") ? "checked" : "unchecked") +
                       (popupWindowOf(dropDown) ? " (open)" : " (closed)"));
    };
    {
        MenuDriver driver({idle(), press(VK_RETURN), lookAtBar, press(VK_RETURN), lookAtBar, press(VK_ESCAPE),
                           press(VK_ESCAPE), press(VK_ESCAPE)});
        PostMessageA(host.window(), WM_SYSCOMMAND, SC_KEYMENU, 'v');
        host.pumpFor(1200);
        EXPECT_FALSE(driver.watchdogFired());
    }
    EXPECT_THAT(seen, ElementsAre("checked (open)", "unchecked (open)"));
    EXPECT_THAT(barEvents, ElementsAre(10, 10));
    EXPECT_THAT(closes, ElementsAre(kDismissed));
    EXPECT_EQ(popupWindowOf(dropDown), nullptr);
    obj.act("Remove Menu Bar", 2);
    EXPECT_THAT(reportedErrors(obj), IsEmpty());
}

using StayOpenUnloadTest = UnloadingTest;

// The object ends in the event of a bar's item that stays open, with the bar's loop still running:
// the hook goes with it, its bar closes and leaves the window, and the unloading has nothing left
// to do.
TEST_F(StayOpenUnloadTest, TheHookGoesWithTheObjectNotAtTheUnloading) {
    auto obj = std::make_unique<host::HostedObject>(host);
    obj->act("Build Menu from Outline", "Bar", 1, "&View\n    &Grid | 10 | | toggles stays-open\n");
    obj->act("Assign Menu Bar", "Bar", 0);
    obj->onTrigger(kOnMenuBarItemSelected, {10}, [](host::HostedObject& o) { o.destroy(); });
    size_t unhooksAfterTheEnd = 0;
    bool aliveAfterTheEvent = true;
    const auto afterTheEvent = [&] {
        // The host ends an object that an event ended once the DLL has returned to it: at the
        // window's next message here, the event having run from the DLL's timer.
        host.forwardToWindowProc(WM_NULL, 0, 0);
        unhooksAfterTheEnd = spy.count("UnhookWindowsHookEx");
        aliveAfterTheEvent = obj->alive();
    };
    spy.clear();
    {
        MenuDriver driver({idle(), press(VK_RETURN), afterTheEvent, press(VK_ESCAPE), press(VK_ESCAPE)});
        PostMessageA(host.window(), WM_SYSCOMMAND, SC_KEYMENU, 'v');
        host.pumpFor(800);
        EXPECT_FALSE(driver.watchdogFired());
    }
    EXPECT_FALSE(aliveAfterTheEvent);
    EXPECT_EQ(unhooksAfterTheEnd, 1u) << "taken off at the object's end";
    EXPECT_EQ(GetMenu(host.window()), nullptr) << "the ended object's bar left the window";
    EXPECT_THAT(callsOfTheUnloading(), IsEmpty());
    PostMessageA(host.window(), WM_KEYDOWN, VK_RETURN, 0);  // a hook left in unloaded code would fault
    host.pumpFor(50);
}

}  // namespace
}  // namespace tarnwick::test
