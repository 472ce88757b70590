// Items that keep their menu open (Tarnwick with extras): chosen with the real pointer or with Enter
// or Space, such an item toggles its check or moves its group's mark, its menu is redrawn and its
// event runs, while the popup window stays on the screen; Escape, a click elsewhere and another
// item close the menu as usual. In popups, their submenus and the stored menu bar; never in the
// host's own menus. The thread's WH_MSGFILTER hook lives while such a menu is open.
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
#include <vector>

namespace tarnwick::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr const char* kOnPopupItemSelected = "On Popup Item Selected";
constexpr const char* kOnMenuBarItemSelected = "On Menu Bar Item Selected";
constexpr const char* kPopupMenuClass = "#32768";

// Positions in the comments; Down from nothing highlighted reaches Grid first.
const char* const kViewOutline =
    "&Grid | 10 | | toggles checked stays-open\n"        // 0
    "&Snap | 11 | | toggles stays-open\n"                // 1
    "-\n"                                                // 2
    "&Fine | 21 | | radio checked group stays-open\n"    // 3
    "&Coarse | 22 | | radio group stays-open\n"          // 4
    "&Off | 23 | | radio group stays-open\n"             // 5
    "-\n"                                                // 6
    "&Layers\n"                                          // 7
    "    &Background | 31 | | toggles checked stays-open\n"
    "    &Ink | 32 | | toggles stays-open\n"
    "&Close | 40\n";                                     // 8

HMENU builtRoot(const host::CallSpy& spy) {
    return reinterpret_cast<HMENU>(static_cast<uintptr_t>(spy.calls("CreatePopupMenu").at(0).result));
}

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
    std::vector<int32_t> events;     // the item of each "On Popup Item Selected"
    std::vector<bool> openInEvent;   // whether View's window was on the screen as it ran
    std::vector<std::string> looks;  // what each look() step saw
};

TEST_F(StayOpenTest, ThreeTogglesByKeysLeaveThePopupOpenAndEscapeClosesIt) {
    EXPECT_TRUE(showDriven({press(VK_DOWN), press(VK_RETURN), look(), press(VK_RETURN), look(), press(VK_SPACE),
                            look(), press(VK_ESCAPE)}));
    EXPECT_THAT(looks, ElementsAre("21 31 (open)", "10 21 31 (open)", "21 31 (open)"));
    EXPECT_THAT(events, ElementsAre(10, 10, 10)) << "once a toggle, none for Escape";
    EXPECT_THAT(openInEvent, ElementsAre(true, true, true));
    EXPECT_EQ(popupWindowOf(view), nullptr);
    EXPECT_THAT(reportedErrors(obj), IsEmpty());
}

// Each click's toggle shows at once: the mark's pixels are read from the popup's window after it.
TEST_F(StayOpenTest, ThreeClicksToggleAndTheMarkIsRedrawnEachTime) {
    std::vector<int> ink;
    const auto inkOfSnap = [&] { ink.push_back(checkMarkInk(view, 1)); };
    EXPECT_TRUE(showDriven({idle(), inkOfSnap, clickOn(view, 1), look(), inkOfSnap, clickOn(view, 1), look(),
                            inkOfSnap, clickOn(view, 1), look(), inkOfSnap, press(VK_ESCAPE)}));
    EXPECT_THAT(looks, ElementsAre("10 11 21 31 (open)", "10 21 31 (open)", "10 11 21 31 (open)"));
    EXPECT_THAT(events, ElementsAre(11, 11, 11));
    ASSERT_EQ(ink.size(), 4u);
    EXPECT_EQ(ink[0], 0) << "Snap starts without a mark";
    EXPECT_GT(ink[1], 0) << "the first toggle's mark is painted";
    EXPECT_EQ(ink[2], 0) << "the second toggle's mark is gone";
    EXPECT_GT(ink[3], 0);
    EXPECT_THAT(reportedErrors(obj), IsEmpty());
}

}  // namespace
}  // namespace tarnwick::test
