// Display Popup Menu and Close Popup Menu: real displays under Xvfb driven from a timer as a user
// would, the exact TrackPopupMenuEx call through the spy, and what the application's events may do
// to the store while the menu is on the screen.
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

using ::testing::Each;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Not;

constexpr const char* kOnPopupItemSelected = "On Popup Item Selected";
constexpr const char* kPopupIsOpen = "Popup is Open";
constexpr const char* kOnItemRollover = "On Item Rollover";
constexpr size_t kLastPopupItemAt = 204;                                // in the object's record
constexpr const char* kDisplaying = "action 7 \"Display Popup Menu\"";  // a trigger's routine

// The parameters of Display Popup Menu after the menu's name, in reading order.
struct Display {
    // The defaults put the menu at (200, 200) with every option at 0, which must come out as
    // TPM_NOANIMATION and no other flag.
    int32_t x = 200;
    int32_t y = 200;
    // 1 centers and 2 aligns right; other values, such as 5, add no flag and leave the menu left
    // aligned.
    int32_t horizontal = 0;
    int32_t vertical = 0;
    // 1 adds TPM_VERTICAL, while 2 counts the same as 0.
    int32_t compensation = 0;
    // 1 and 2 choose a direction. Values such as 3 or 7 choose none, and TPM_NOANIMATION is
    // expected as long as neither animation parameter chooses one.
    int32_t horizontalAnimation = 0;
    int32_t verticalAnimation = 0;
    int32_t rightButton = 0;
    int32_t recurse = 0;
    int32_t rightToLeft = 0;
    // Exactly 1 turns the notification-area mode on; 0, 2 and -1 are checked to leave it off.
    int32_t tray = 0;
};

// The fields go out by position, so their order here has to stay that of the action's parameters.
// Most are int32_t, and a swap would compile without complaint.
void show(host::HostedObject& object, const std::string& menu, const Display& d = {}) {
    object.act("Display Popup Menu", menu, d.x, d.y, d.horizontal, d.vertical, d.compensation, d.horizontalAnimation,
               d.verticalAnimation, d.rightButton, d.recurse, d.rightToLeft, d.tray);
}

// The store every test starts with: File (popup) with 10 "Open", 11 "Save", 12 "Close".
class PopupTest : public HostTest {
  protected:
    void SetUp() override {
        HostTest::SetUp();
        file = makePopup(obj, spy, "File");
        obj.act("Add Item", 10, "Open", "File", "", -1, 1, "");
        obj.act("Add Item", 11, "Save", "File", "", -1, 1, "");
        obj.act("Add Item", 12, "Close", "File", "", -1, 1, "");
        // Building the menu leaves triggers and recorded calls behind. Both are cleared so that
        // the tests can compare complete lists and exact counts with what their own display
        // caused.
        obj.clearTriggers();
        spy.clear();
    }

    // Shows the menu for real while the driver runs the steps, then dispatches what is left in the
    // queue (the display takes its own choice; a stray key or another message may remain).
    void showDriven(const std::string& menu, std::vector<MenuDriver::Step> steps, const Display& d = {}) {
        {
            // show does not return until the menu has closed, so the driver has to exist before
            // it. The inner block ends the driver's life before the messages are pumped.
            MenuDriver driver(std::move(steps));
            show(obj, menu, d);
            EXPECT_FALSE(driver.watchdogFired()) << "the menu was still open; the watchdog closed it";
        }
        host.pumpFor(100);
    }

    // A display that Windows does not show: the spy answers TrackPopupMenuEx as for a dismissal.
    // In the notification-area mode it answers SetForegroundWindow too, since a real change of
    // the foreground would close menus that other suites show meanwhile on the same display.
    void showUnseen(const std::string& menu, const Display& d = {}) {
        if (d.tray == 1) {
            spy.failCall("SetForegroundWindow", 1, TRUE, 0);
        }
        // The answer is TRUE with a thread error of 0. A failing display is also simulated with
        // TRUE, but with a nonzero error, so the error value tells the two apart and not the
        // return value. The answer must be in place before show makes the call.
        spy.failCall("TrackPopupMenuEx", 1, TRUE, 0);
        show(obj, menu, d);
    }

    // The choices recorded so far, and how many of them came while Display Popup Menu ran.
    struct Choices {
        size_t all = 0;
        size_t insideTheDisplay = 0;
    };
    Choices choices() const {
        Choices counted;
        for (const host::Trigger& trigger : obj.triggers()) {
            if (trigger.condition == conditionIndex(kOnPopupItemSelected)) {
                ++counted.all;
                counted.insideTheDisplay += trigger.during == kDisplaying ? 1 : 0;
            }
        }
        return counted;
    }

    // Empty when no display reached Windows. The record is copied out of the list, so a caller may
    // keep it after clearing the spy.
    std::optional<host::CallRecord> lastTrack() const {
        const auto calls = spy.calls("TrackPopupMenuEx");
        return calls.empty() ? std::nullopt : std::optional(calls.back());
    }

    host::HostedObject obj;
    // The raw handle is kept to compare with recorded arguments, to aim clicks, and to ask Windows
    // whether the menu still exists.
    HMENU file = nullptr;
};

// The first Down highlights 10, the second highlights 11, and Return chooses 11. That must give
// two rollovers followed by one selection, with the selection arriving after the display has
// returned.
TEST_F(PopupTest, ChoosingTheSecondItemRollsOverEachItemThenSelectsIt) {
    std::vector<int32_t> rolledOver;
    std::vector<bool> openDuring;
    obj.onTrigger(kOnItemRollover, {-1, ""}, [&](host::HostedObject& o) {
        rolledOver.push_back(o.exprInt("LastRolloverItem"));
        EXPECT_EQ(o.exprText("LastRolloverMenu"), "File");
        // The flag has to be read inside the handler, because it is clear again by the time
        // showDriven returns.
        openDuring.push_back(o.cond(kPopupIsOpen, "File") && o.cond(kPopupIsOpen, ""));
    });
    showDriven("File", {press(VK_DOWN), press(VK_DOWN), press(VK_RETURN)});

    EXPECT_THAT(rolledOver, ElementsAre(10, 11));
    EXPECT_THAT(openDuring, Each(true));
    EXPECT_THAT(obj.triggeredConditions(), ElementsAre(conditionIndex(kOnItemRollover), conditionIndex(kOnItemRollover),
                                                       conditionIndex(kOnPopupItemSelected)));
    EXPECT_EQ(obj.exprInt("LastPopupItem"), 11);
    EXPECT_EQ(obj.exprText("LastPopupMenu$"), "File");
    EXPECT_TRUE(obj.cond(kOnPopupItemSelected, 11, "File"));
    EXPECT_FALSE(obj.cond(kPopupIsOpen, "File"));
    EXPECT_FALSE(obj.cond(kPopupIsOpen, ""));

    const auto track = lastTrack();
    ASSERT_TRUE(track);
    // The recorded arguments follow TrackPopupMenuEx's own order: 0 is the menu, 1 the flags, 2
    // and 3 the position, 4 the owner window. The optional last parameter is recorded apart, as
    // tpmParams.
    EXPECT_EQ(track->argAs<HMENU>(0), file);
    EXPECT_EQ(track->arg(1), static_cast<uint32_t>(TPM_NOANIMATION));
    EXPECT_EQ(track->arg(2), 200u);
    EXPECT_EQ(track->arg(3), 200u);
    EXPECT_EQ(track->argAs<HWND>(4), host.window());
    EXPECT_FALSE(track->tpmParams);
    EXPECT_THAT(reportedErrors(obj), IsEmpty());
}

// The choice is posted to the main window; the display takes it from the queue before it returns,
// so what the application does right after the display can neither lose nor shift it (the message
// carries the item's position).
TEST_F(PopupTest, TheChoiceIsRecordedBeforeTheDisplayReturns) {
    struct Case {
        const char* row;
        std::function<void()> rightAfter;
    };
    const std::vector<Case> cases = {
        {"nothing after it", [] {}},
        {"an item inserted above the chosen one", [&] { obj.act("Add Item", 9, "New", "File", "", 0, 1, ""); }},
        {"the menu deleted", [&] { obj.act("Delete Menu", "File", 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        obj.clearTriggers();
        const int32_t second = static_cast<int32_t>(GetMenuItemID(file, 1));
        {
            MenuDriver driver({press(VK_DOWN), press(VK_DOWN), press(VK_RETURN)});
            show(obj, "File");
            EXPECT_FALSE(driver.watchdogFired());
        }
        EXPECT_EQ(choices().insideTheDisplay, 1u);
        c.rightAfter();
        host.pumpFor(100);
        EXPECT_EQ(choices().all, 1u) << "the posted choice was left for the window too";
        EXPECT_EQ(obj.exprInt("LastPopupItem"), second);
        EXPECT_EQ(obj.exprText("LastPopupMenu$"), "File");
        EXPECT_THAT(reportedErrors(obj), IsEmpty());
    }
}

// What the queue holds when the display returns (the spy answers TrackPopupMenuEx; the messages
// are posted before, as the menu would post its choice): the display takes the first
// WM_MENUCOMMAND when it comes from the shown menu or a menu below it, and leaves everything else
// to the window.
TEST_F(PopupTest, TheDisplayTakesOnlyAChoiceOfItsOwnMenu) {
    obj.act("Add Submenu", 20, "Recent", "Recent files", "File", "", -1, 1);
    const HMENU recent = lastMade(spy);
    obj.act("Add Item", 30, "a.txt", "File", "Recent", -1, 1, "");
    const HMENU other = makePopup(obj, spy, "Other");
    appendItems(other, {40});
    struct Posted {
        UINT message;
        WPARAM wParam;
        HMENU menu;
    };
    struct Case {
        const char* row;
        std::vector<Posted> posted;
        int32_t chosenInside;  // the choice recorded by the display, 0 for none
        int32_t chosenLater;   // the last choice once the window has had its messages
        const char* menuLater;
    };
    const std::vector<Case> cases = {
        {"the shown menu's", {{WM_MENUCOMMAND, 1, file}}, 11, 11, "File"},
        {"a named submenu's", {{WM_MENUCOMMAND, 0, recent}}, 30, 30, "File"},
        {"another stored menu's", {{WM_MENUCOMMAND, 0, other}}, 0, 40, "Other"},
        {"behind another menu's", {{WM_MENUCOMMAND, 0, other}, {WM_MENUCOMMAND, 1, file}}, 0, 11, "File"},
        {"behind other messages",
         {{WM_COMMAND, 5, nullptr}, {WM_NULL, 0, nullptr}, {WM_MENUCOMMAND, 2, file}},
         12,
         12,
         "File"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        host.pump();
        obj.clearTriggers();
        for (const Posted& p : c.posted) {
            PostMessageA(host.window(), p.message, p.wParam, reinterpret_cast<LPARAM>(p.menu));
        }
        showUnseen("File");
        EXPECT_EQ(choices().insideTheDisplay, c.chosenInside ? 1u : 0u);
        if (c.chosenInside) {
            EXPECT_EQ(obj.triggers().at(0).field<int32_t>(kLastPopupItemAt), c.chosenInside);
        }
        host.pump();
        EXPECT_EQ(obj.exprInt("LastPopupItem"), c.chosenLater);
        EXPECT_EQ(obj.exprText("LastPopupMenu$"), c.menuLater);
    }
    EXPECT_EQ(obj.exprInt("LastMenuBarItem"), 5) << "the other messages reached the window";
}

// The display's choice is handled for the event target, as the window's messages are: a choice in
// an older object's menu is taken off the queue and recorded nowhere.
TEST_F(PopupTest, AChoiceInAnOlderObjectsMenuIsNobodys) {
    host::HostedObject newer;
    const HMENU tools = makePopup(newer, spy, "Tools");
    appendItems(tools, {70});
    PostMessageA(host.window(), WM_MENUCOMMAND, 1, reinterpret_cast<LPARAM>(file));
    showUnseen("File");
    host.pump();
    EXPECT_THAT(obj.triggers(), IsEmpty());
    EXPECT_THAT(newer.triggers(), IsEmpty());

    PostMessageA(host.window(), WM_MENUCOMMAND, 0, reinterpret_cast<LPARAM>(tools));
    spy.failCall("TrackPopupMenuEx", 1, TRUE, 0);
    show(newer, "Tools");
    EXPECT_THAT(newer.triggeredConditions(), ElementsAre(conditionIndex(kOnPopupItemSelected)));
    EXPECT_EQ(newer.triggers().at(0).during, kDisplaying);
    EXPECT_EQ(newer.exprInt("LastPopupItem"), 70);
}

// Highlighting a.txt inside Recent must add no rollover, although choosing it still counts as a
// choice in File. The four rollovers come from the four Down keys in File itself.
TEST_F(PopupTest, RolloversInsideASubmenuAreNotTheStoredMenus) {
    obj.act("Add Submenu", 20, "Recent", "Recent files", "File", "", -1, 1);
    obj.act("Add Item", 30, "a.txt", "File", "Recent", -1, 1, "");
    obj.clearTriggers();
    std::vector<int32_t> rolledOver;
    obj.onTrigger(kOnItemRollover, {-1, ""},
                  [&](host::HostedObject& o) { rolledOver.push_back(o.exprInt("LastRolloverItem")); });
    // Down to Recent (position 3), into it (a.txt is highlighted there), then choose a.txt.
    showDriven("File", {press(VK_DOWN), press(VK_DOWN), press(VK_DOWN), press(VK_DOWN), press(VK_RIGHT), idle(),
                        press(VK_RETURN)});

    // GetMenuItemID returns 0xFFFFFFFF for an item that opens a submenu, and the cast turns that
    // into -1. The rollovers are therefore 10, 11, 12 and -1, and not the 20 given to Add Submenu.
    const int32_t recentItem = static_cast<int32_t>(GetMenuItemID(file, 3));  // what Windows says for its position
    EXPECT_THAT(rolledOver, ElementsAre(10, 11, 12, recentItem));
    EXPECT_EQ(recentItem, -1) << "an item that opens a submenu has no identifier to report";
    // The choice arrives with the submenu's handle; it is File's choice all the same.
    EXPECT_THAT(obj.triggeredConditions(), ElementsAre(conditionIndex(kOnItemRollover), conditionIndex(kOnItemRollover),
                                                       conditionIndex(kOnItemRollover), conditionIndex(kOnItemRollover),
                                                       conditionIndex(kOnPopupItemSelected)));
    EXPECT_EQ(obj.exprInt("LastPopupItem"), 30);
    EXPECT_EQ(obj.exprText("LastPopupMenu$"), "File");
}

// File's submenus: Recent (at position 3) holds 30 and Older (at position 1), which holds 50. A
// choice in either arrives with the submenu's handle and is File's choice, by keys as by pointer.
TEST_F(PopupTest, AChoiceInANamedSubmenuIsTheStoredMenusChoice) {
    obj.act("Add Submenu", 20, "Recent", "Recent files", "File", "", -1, 1);
    // The handle has to be fetched before the next submenu is added, since lastMade gives the most
    // recent one. The pointer rows need it to aim at items inside the submenu.
    const HMENU recent = lastMade(spy);
    obj.act("Add Item", 30, "a.txt", "File", "Recent", -1, 1, "");
    obj.act("Add Submenu", 40, "Older", "Older files", "File", "Recent", -1, 1);
    const HMENU older = lastMade(spy);
    obj.act("Add Item", 50, "b.txt", "File", "Older", -1, 1, "");
    struct Case {
        const char* row;
        std::vector<MenuDriver::Step> steps;
        int32_t chosen;
    };
    // By keys, four Downs pass 10, 11 and 12 to reach Recent, and Right opens it with a.txt
    // highlighted, so Return gives 30. Two deep, one more Down reaches Older and Right opens it on
    // b.txt, so Return gives 50. By pointer, a click on the parent item opens a submenu, and the
    // idle steps leave it time to appear before the next click.
    const std::vector<Case> cases = {
        {"by keys, one deep",
         {press(VK_DOWN), press(VK_DOWN), press(VK_DOWN), press(VK_DOWN), press(VK_RIGHT), idle(), press(VK_RETURN)},
         30},
        {"by keys, two deep",
         {press(VK_DOWN), press(VK_DOWN), press(VK_DOWN), press(VK_DOWN), press(VK_RIGHT), idle(), press(VK_DOWN),
          press(VK_RIGHT), idle(), press(VK_RETURN)},
         50},
        {"by pointer, one deep", {idle(), clickOn(file, 3), idle(), idle(), clickOn(recent, 0)}, 30},
        {"by pointer, two deep",
         {idle(), clickOn(file, 3), idle(), idle(), clickOn(recent, 1), idle(), idle(), clickOn(older, 0)},
         50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        obj.clearTriggers();
        Display d;
        d.x = 700;  // room for both submenus on the right
        d.y = 600;
        showDriven("File", c.steps, d);
        runXdotool("mousemove 5 5");  // off the menus of later rows

        // The number of rollovers depends on the route taken, so they are left out. Every other
        // condition is kept, which means a second selection or an unexpected trigger still fails
        // the row.
        std::vector<int> choices;
        for (int condition : obj.triggeredConditions()) {
            if (condition != conditionIndex(kOnItemRollover)) {
                choices.push_back(condition);
            }
        }
        EXPECT_THAT(choices, ElementsAre(conditionIndex(kOnPopupItemSelected)));
        EXPECT_EQ(obj.exprInt("LastPopupItem"), c.chosen);
        EXPECT_EQ(obj.exprText("LastPopupMenu$"), "File");
        EXPECT_TRUE(obj.cond(kOnPopupItemSelected, c.chosen, "File"));
    }
}

// Down causes one rollover and Escape then closes the menu. A dismissal must count neither as a
// choice nor as an error, so LastPopupItem stays at 0.
TEST_F(PopupTest, EscapeDismissesWithoutAChoice) {
    obj.onTrigger(kOnItemRollover, {-1, ""});
    showDriven("File", {press(VK_DOWN), press(VK_ESCAPE)});

    EXPECT_THAT(obj.triggeredConditions(), ElementsAre(conditionIndex(kOnItemRollover)));
    EXPECT_EQ(obj.exprInt("LastPopupItem"), 0);
    EXPECT_FALSE(obj.cond(kPopupIsOpen, ""));
    EXPECT_THAT(reportedErrors(obj), IsEmpty());
}

TEST_F(PopupTest, CloseFromATimerEndsTheDisplay) {
    // The second step runs while show is still waiting inside TrackPopupMenuEx, so Close Popup
    // Menu re-enters the object in the middle of its own display. The display must then end like a
    // dismissal, with the one rollover and no selection.
    showDriven("File", {press(VK_DOWN), [&] { obj.act("Close Popup Menu"); }});

    EXPECT_EQ(spy.count("EndMenu"), 1u);
    EXPECT_THAT(obj.triggeredConditions(), ElementsAre(conditionIndex(kOnItemRollover)));
    EXPECT_THAT(reportedErrors(obj), IsEmpty());
    EXPECT_FALSE(obj.cond(kPopupIsOpen, ""));
}

// No menu is on the screen here: the action calls EndMenu regardless, and a FALSE result is
// reported with the thread's error value.
TEST_F(PopupTest, CloseReportsAFailingEndMenu) {
    spy.failCall("EndMenu", 1, FALSE, ERROR_ACCESS_DENIED);
    obj.act("Close Popup Menu");
    EXPECT_THAT(reportedErrors(obj), ElementsAre(ERROR_ACCESS_DENIED));
}

// Position 1 of File is item 11. With the option on, the right click chooses it; with the option
// off, the menu ignores the click and Escape ends the display.
TEST_F(PopupTest, ARightClickChoosesOnlyWithRightButtonSelection) {
    struct Case {
        const char* row;
        int32_t rightButton;
        bool chosen;
    };
    for (const Case& c : {Case{"right button allowed", 1, true}, Case{"not allowed", 0, false}}) {
        SCOPED_TRACE(c.row);
        obj.clearTriggers();
        Display d;
        d.x = 900;  // away from where other suites, which may run meanwhile on the display, show menus
        d.y = 700;
        d.rightButton = c.rightButton;
        // Escape closes a menu that the click did not close.
        showDriven("File", {idle(), rightClickOn(file, 1), idle(), idle(), press(VK_ESCAPE)}, d);
        runXdotool("mousemove 5 5");  // off the menus of later tests

        // Moving the pointer can cause rollovers too, so only selections are counted.
        std::vector<int> selections;
        for (int condition : obj.triggeredConditions()) {
            if (condition == conditionIndex(kOnPopupItemSelected)) {
                selections.push_back(condition);
            }
        }
        EXPECT_EQ(selections.size(), c.chosen ? 1u : 0u);
        if (c.chosen) {
            EXPECT_EQ(obj.exprInt("LastPopupItem"), 11);
        }
        // Masking leaves the right-button bit alone, so the other flags of the call do not matter
        // to this test.
        EXPECT_EQ(lastTrack()->arg(1) & TPM_RIGHTBUTTON, c.chosen ? static_cast<uint32_t>(TPM_RIGHTBUTTON) : 0u);
    }
}

// Each option reacts to exact values, and anything else falls back to its default. The menus need
// not appear, because the check is on the flags handed to Windows.
TEST_F(PopupTest, FlagsFollowTheParametersExactValues) {
    struct Case {
        const char* row;
        Display d;
        UINT flags;
    };
    // Applies a setter to a default Display, so that a row states just the parameters in which it
    // differs.
    auto with = [](auto setter) {
        Display d;
        setter(d);
        return d;
    };
    // TPM_LEFTALIGN, TPM_TOPALIGN and TPM_HORIZONTAL are all 0, so the rows that fall back to
    // left, top or horizontal expect no alignment bit. The flags are compared whole, so a stray
    // bit fails the row.
    const std::vector<Case> cases = {
        {"defaults", {}, TPM_NOANIMATION},
        {"centered", with([](Display& d) { d.horizontal = 1; }), TPM_CENTERALIGN | TPM_NOANIMATION},
        {"right aligned", with([](Display& d) { d.horizontal = 2; }), TPM_RIGHTALIGN | TPM_NOANIMATION},
        {"horizontal 5 is left", with([](Display& d) { d.horizontal = 5; }), TPM_NOANIMATION},
        {"middle", with([](Display& d) { d.vertical = 1; }), TPM_VCENTERALIGN | TPM_NOANIMATION},
        {"bottom", with([](Display& d) { d.vertical = 2; }), TPM_BOTTOMALIGN | TPM_NOANIMATION},
        {"vertical -1 is top", with([](Display& d) { d.vertical = -1; }), TPM_NOANIMATION},
        {"vertical compensation", with([](Display& d) { d.compensation = 1; }), TPM_VERTICAL | TPM_NOANIMATION},
        {"compensation 2 is horizontal", with([](Display& d) { d.compensation = 2; }), TPM_NOANIMATION},
        {"left to right alone", with([](Display& d) { d.horizontalAnimation = 1; }), TPM_HORPOSANIMATION},
        {"right to left", with([](Display& d) { d.horizontalAnimation = 2; }), TPM_HORNEGANIMATION},
        {"horizontal animation 3 is none", with([](Display& d) { d.horizontalAnimation = 3; }), TPM_NOANIMATION},
        {"top to bottom", with([](Display& d) { d.verticalAnimation = 1; }), TPM_VERPOSANIMATION},
        {"bottom to top", with([](Display& d) { d.verticalAnimation = 2; }), TPM_VERNEGANIMATION},
        {"both animations", with([](Display& d) {
             // The horizontal and vertical directions are independent and combine, and either of
             // them drops TPM_NOANIMATION.
             d.horizontalAnimation = 1;
             d.verticalAnimation = 2;
         }),
         TPM_HORPOSANIMATION | TPM_VERNEGANIMATION},
        {"one animation suffices", with([](Display& d) {
             // The 7 is ignored, yet the vertical direction alone is enough to remove
             // TPM_NOANIMATION.
             d.horizontalAnimation = 7;
             d.verticalAnimation = 1;
         }),
         TPM_VERPOSANIMATION},
        {"right button", with([](Display& d) { d.rightButton = 1; }), TPM_RIGHTBUTTON | TPM_NOANIMATION},
        {"right button 2 is no", with([](Display& d) { d.rightButton = 2; }), TPM_NOANIMATION},
        {"recurse", with([](Display& d) { d.recurse = 1; }), TPM_RECURSE | TPM_NOANIMATION},
        {"right to left layout", with([](Display& d) { d.rightToLeft = 1; }), TPM_LAYOUTRTL | TPM_NOANIMATION},
        {"layout -1 is no", with([](Display& d) { d.rightToLeft = -1; }), TPM_NOANIMATION},
        {"everything", with([](Display& d) {
             // With every flag option set at once, none may hide another, and TPM_NOANIMATION must
             // be absent because both directions are chosen.
             d.horizontal = 2;
             d.vertical = 1;
             d.compensation = 1;
             d.horizontalAnimation = 2;
             d.verticalAnimation = 1;
             d.rightButton = d.recurse = d.rightToLeft = 1;
         }),
         TPM_RIGHTALIGN | TPM_VCENTERALIGN | TPM_VERTICAL | TPM_HORNEGANIMATION | TPM_VERPOSANIMATION |
             TPM_RIGHTBUTTON | TPM_RECURSE | TPM_LAYOUTRTL},
    };
    for (const Case& c : cases) {
        // Without this, a row whose display never reached Windows would be judged by the record of
        // the row before it.
        spy.clear();
        showUnseen("File", c.d);
        const auto track = lastTrack();
        ASSERT_TRUE(track) << c.row;
        EXPECT_EQ(track->arg(1), c.flags) << c.row;
    }
    EXPECT_THAT(reportedErrors(obj), IsEmpty());
}

// Any negative coordinate is replaced by the cursor's, and x and y are decided separately. For
// (-5, 300) the menu goes to the cursor's x and to y 300, while (0, 0) is an ordinary position.
TEST_F(PopupTest, NegativeCoordinatesAreTheCursorsEachOnItsOwn) {
    struct Case {
        const char* row;
        int32_t x;
        int32_t y;
        bool cursorX;
        bool cursorY;
    };
    const std::vector<Case> cases = {
        {"x from the cursor", -1, 200, true, false}, {"-5 like -1", -5, 300, true, false},
        {"y from the cursor", 150, -1, false, true}, {"both", -2, -9, true, true},
        {"zero is a position", 0, 0, false, false},
    };
    for (const Case& c : cases) {
        spy.clear();
        Display d;
        d.x = c.x;
        d.y = c.y;
        showUnseen("File", d);
        const auto cursor = spy.calls("GetCursorPos");
        // The cursor is read exactly once per display, even in the row where both coordinates are
        // given and its result goes unused.
        ASSERT_EQ(cursor.size(), 1u) << c.row;
        // The expected position is the point that this very call returned, so the test does not
        // depend on where the pointer happens to be.
        ASSERT_TRUE(cursor[0].point) << c.row;
        const auto track = lastTrack();
        ASSERT_TRUE(track) << c.row;
        // Arguments are recorded as unsigned values, so they are cast back before being compared
        // with signed coordinates.
        EXPECT_EQ(static_cast<int32_t>(track->arg(2)), c.cursorX ? cursor[0].point->x : c.x) << c.row;
        EXPECT_EQ(static_cast<int32_t>(track->arg(3)), c.cursorY ? cursor[0].point->y : c.y) << c.row;
    }
}

// Shows the menu with the rectangle set and again after its removal; the second call must carry no
// TPMPARAMS at all.
TEST_F(PopupTest, TheExclusionRectangleIsPassedOnlyWhileItIsSet) {
    obj.act("Set Exclusion Rectangle", "File", 10, 20, 300, 400);
    showUnseen("File");
    auto track = lastTrack();
    ASSERT_TRUE(track && track->tpmParams);
    // 20 is the size of TPMPARAMS: 4 bytes for cbSize and 16 for the four LONGs of the rectangle.
    // Windows relies on this field, so it has to be filled in.
    EXPECT_EQ(track->tpmParams->cbSize, 20u);
    EXPECT_EQ(track->tpmParams->rcExclude.left, 10);
    EXPECT_EQ(track->tpmParams->rcExclude.top, 20);
    EXPECT_EQ(track->tpmParams->rcExclude.right, 300);
    EXPECT_EQ(track->tpmParams->rcExclude.bottom, 400);

    obj.act("Remove Exclusion Rectangle", "File");
    showUnseen("File");
    // The spy is not cleared between the two displays. lastTrack takes the newest record, which
    // belongs to the second one.
    track = lastTrack();
    ASSERT_TRUE(track);
    EXPECT_FALSE(track->tpmParams);
    EXPECT_EQ(obj.exprInt("ExcRectRight", "File"), 300);  // still stored, only not in force
}

// The order matters: Windows does not reliably close such a menu on a click elsewhere unless its
// owner is in the foreground first, and the null message follows once the menu has closed.
TEST_F(PopupTest, NotificationAreaModeForegroundsTheWindowAndPostsANullMessage) {
    const std::vector<std::string_view> watched = {"GetCursorPos", "SetForegroundWindow", "TrackPopupMenuEx",
                                                   "PostMessageA"};
    // Walks the recorded calls in order and keeps the watched names, so the result shows the
    // sequence as well as the presence of each call.
    auto watchedCalls = [&] {
        std::vector<std::string> names;
        for (const host::CallRecord& call : spy.calls()) {
            for (std::string_view name : watched) {
                if (call.function == name) {
                    names.push_back(call.function);
                }
            }
        }
        return names;
    };
    Display tray;
    tray.tray = 1;
    showUnseen("File", tray);
    EXPECT_THAT(watchedCalls(), ElementsAre("GetCursorPos", "SetForegroundWindow", "TrackPopupMenuEx", "PostMessageA"));
    EXPECT_EQ(spy.calls("SetForegroundWindow").at(0).argAs<HWND>(0), host.window());
    const host::CallRecord post = spy.calls("PostMessageA").at(0);
    EXPECT_EQ(post.argAs<HWND>(0), host.window());
    EXPECT_EQ(post.arg(1), static_cast<uint32_t>(WM_NULL));
    EXPECT_EQ(post.arg(2), 0u);
    EXPECT_EQ(post.arg(3), 0u);

    // Any value other than 1 must skip both extra steps, leaving just the cursor query and the
    // display.
    for (int32_t other : {0, 2, -1}) {
        spy.clear();
        tray.tray = other;
        showUnseen("File", tray);
        EXPECT_THAT(watchedCalls(), ElementsAre("GetCursorPos", "TrackPopupMenuEx")) << "mode " << other;
    }
    EXPECT_THAT(reportedErrors(obj), IsEmpty());
}

// TrackPopupMenuEx says by its result whether it failed; what the thread error value holds after
// a display that worked is no part of it (Windows may leave 1401 there).
TEST_F(PopupTest, TheDisplayIsJudgedByItsResult) {
    struct Case {
        const char* row;
        BOOL result;
        DWORD error;
        std::vector<int32_t> reported;
    };
    const std::vector<Case> cases = {
        {"works, leaving an error", TRUE, ERROR_INVALID_MENU_HANDLE, {}},
        {"fails with a code", FALSE, ERROR_INVALID_MENU_HANDLE, {ERROR_INVALID_MENU_HANDLE}},
        {"fails leaving none", FALSE, 0, {ERROR_INVALID_PARAMETER}},
    };
    Display tray;
    tray.tray = 1;
    std::vector<bool> openAtTheReport;
    obj.onTrigger("On Error", {-1},
                  [&](host::HostedObject& o) { openAtTheReport.push_back(o.cond(kPopupIsOpen, "")); });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        obj.clearTriggers();
        openAtTheReport.clear();
        spy.clear();
        spy.failCall("SetForegroundWindow", 1, TRUE, 0);
        spy.failCall("TrackPopupMenuEx", 1, c.result, c.error);
        show(obj, "File", tray);
        EXPECT_EQ(reportedErrors(obj), c.reported);
        // A failed display is reported once it has returned: no stored menu is shown then, so
        // Popup is Open is false in the report's event, and nothing is posted.
        EXPECT_EQ(openAtTheReport, std::vector<bool>(c.reported.size(), false));
        EXPECT_EQ(spy.count("PostMessageA"), c.reported.empty() ? 1u : 0u);
    }
    host.pump();
}

// Failures that Windows itself gives: each is reported once, with the code the call left, or with
// ERROR_INVALID_PARAMETER where it left none (a menu with no items under Wine).
TEST_F(PopupTest, WindowsOwnFailuresOfTheDisplayAreReported) {
    struct Case {
        const char* row;
        const char* menu;
    };
    obj.act("Create Popup Menu", "Empty");
    const HMENU dead = makePopup(obj, spy, "Dead");
    appendItems(dead, {1});
    DestroyMenu(dead);  // the application's doing: the record stays
    for (const Case& c : {Case{"a menu with no items", "Empty"}, Case{"a destroyed menu", "Dead"}}) {
        SCOPED_TRACE(c.row);
        obj.clearTriggers();
        spy.clear();
        {
            MenuDriver driver({idle(), press(VK_ESCAPE)});  // should Windows show it after all
            show(obj, c.menu);
        }
        const auto track = lastTrack();
        ASSERT_TRUE(track);
        EXPECT_EQ(track->result, 0u);
        const auto left = static_cast<int32_t>(track->lastError);
        EXPECT_THAT(reportedErrors(obj), ElementsAre(left ? left : ERROR_INVALID_PARAMETER));
    }
    host.pump();
}

// The stale error of an earlier call (Wine's first GetCursorPos leaves 1400) is not the display's,
// and the menu has closed when posting the notification area's message fails.
TEST_F(PopupTest, TheNotificationAreaMessageIsJudgedAfterTheDisplay) {
    Display tray;
    tray.tray = 1;
    spy.failCall("GetCursorPos", 1, TRUE, ERROR_INVALID_WINDOW_HANDLE);
    showUnseen("File", tray);
    EXPECT_THAT(reportedErrors(obj), IsEmpty());

    spy.failCall("PostMessageA", 1, FALSE, ERROR_NOT_ENOUGH_QUOTA);
    showUnseen("File", tray);
    EXPECT_THAT(reportedErrors(obj), ElementsAre(ERROR_NOT_ENOUGH_QUOTA));
    host.pump();
}

TEST_F(PopupTest, OnlyStoredPopupMenusAreShown) {
    obj.act("Display Popup Menu", "Nope", 200, 200, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    // Differs from the stored name in case alone and is reported as not found, so menu names are
    // case-sensitive.
    obj.act("Display Popup Menu", "file", 200, 200, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    obj.act("Create Menu Bar", "Bar");
    // The bar is stored but is no popup, hence ERROR_INVALID_FUNCTION where an unknown name gives
    // ERROR_FILE_NOT_FOUND.
    show(obj, "Bar");
    EXPECT_THAT(reportedErrors(obj), ElementsAre(ERROR_FILE_NOT_FOUND, ERROR_FILE_NOT_FOUND, ERROR_INVALID_FUNCTION));
    EXPECT_EQ(spy.count("TrackPopupMenuEx"), 0u);
    // The refusal comes before the cursor is queried, so a rejected display has no partial
    // effects.
    EXPECT_EQ(spy.count("GetCursorPos"), 0u);

    obj.clearTriggers();
    obj.act("Load Window Menu", "Window");
    // With FALSE, GetSystemMenu returns the window's current menu and resets nothing, so this is
    // the handle the display should have used.
    const HMENU windowMenu = GetSystemMenu(host.window(), FALSE);
    showUnseen("Window");
    ASSERT_TRUE(lastTrack());
    EXPECT_EQ(lastTrack()->argAs<HMENU>(0), windowMenu);
    EXPECT_THAT(reportedErrors(obj), IsEmpty());
}

// What the application's events do while the menu is on the screen. Windows tracks the shown menu
// until TrackPopupMenuEx returns, so a deleted shown menu leaves the screen at once and is
// destroyed only after its display.
class PopupEventsTest : public PopupTest {
  protected:
    // Rebuilds the store as Before, File, After. With a neighbor on each side, an open flag that
    // slipped to the wrong record when the store changes would show up.
    void SetUp() override {
        PopupTest::SetUp();
        before = makePopup(obj, spy, "Before");
        appendItems(before, {1});
        obj.act("Delete Menu", "File", 0);  // File again, now stored after Before
        file = makePopup(obj, spy, "File");
        appendItems(file, {10, 11, 12});
        after = makePopup(obj, spy, "After");
        appendItems(after, {2});
        obj.clearTriggers();
        spy.clear();
    }

    // Runs `inside` once, in the first rollover of `item` in File.
    void onceAtRollover(int32_t item, host::HostedObject::Callback inside) {
        // The handler may run again for the same item, and repeating the action would disturb the
        // test, so `ran` lives in the lambda itself; changing it is why the lambda is mutable.
        obj.onTrigger(kOnItemRollover, {item, "File"}, [inside, ran = false](host::HostedObject& o) mutable {
            if (!ran) {
                ran = true;
                inside(o);
            }
        });
    }

    bool anyOpen() { return obj.cond(kPopupIsOpen, ""); }

    HMENU before = nullptr;
    HMENU after = nullptr;
};

TEST_F(PopupEventsTest, DeletingTheShownMenuEndsTheDisplayAndDestroysItAfterwards) {
    bool aliveInside = false;
    onceAtRollover(10, [&](host::HostedObject& o) {
        o.act("Delete Menu", "File", 0);
        // Asked right after the deletion, while the display is still running. The record must be
        // gone from the store by now, but the handle has to stay valid until TrackPopupMenuEx
        // returns.
        aliveInside = IsMenu(file);
        EXPECT_FALSE(o.cond(kPopupIsOpen, ""));  // no other record took the flag
    });
    // The idle steps give the menu time to close. The Down and Return after them must then reach
    // no menu, or a second rollover or a selection would appear in the list.
    showDriven("File", {press(VK_DOWN), idle(), idle(), press(VK_DOWN), press(VK_RETURN)});

    EXPECT_TRUE(aliveInside) << "destroyed while Windows was tracking it";
    EXPECT_FALSE(IsMenu(file));
    EXPECT_EQ(spy.count("EndMenu"), 1u);
    EXPECT_THAT(obj.triggeredConditions(), ElementsAre(conditionIndex(kOnItemRollover)));
    EXPECT_THAT(reportedErrors(obj), IsEmpty());
    EXPECT_FALSE(obj.cond("Menu Exists", "File"));
    EXPECT_TRUE(IsMenu(before) && IsMenu(after));
    EXPECT_FALSE(anyOpen());
}

// Before is stored ahead of File, so deleting it changes the store in front of the shown menu. If
// the open flag followed a position and not the menu, After would read as open at the next
// rollover.
TEST_F(PopupEventsTest, DeletingAnEarlierMenuKeepsTheShownOneOpen) {
    std::vector<bool> openDuring;
    onceAtRollover(10, [&](host::HostedObject& o) { o.act("Delete Menu", "Before", 0); });
    obj.onTrigger(kOnItemRollover, {11, "File"}, [&](host::HostedObject& o) {
        openDuring.push_back(o.cond(kPopupIsOpen, "File"));
        // Negated, so that the expected list holds nothing but true.
        openDuring.push_back(!o.cond(kPopupIsOpen, "After"));
    });
    showDriven("File", {press(VK_DOWN), press(VK_DOWN), press(VK_RETURN)});

    EXPECT_THAT(openDuring, ElementsAre(true, true));
    EXPECT_FALSE(IsMenu(before));
    EXPECT_EQ(obj.exprInt("LastPopupItem"), 11);
    EXPECT_FALSE(anyOpen());
    EXPECT_THAT(reportedErrors(obj), IsEmpty());
}

TEST_F(PopupEventsTest, DeletingAllMenusDuringTheDisplay) {
    struct Case {
        const char* row;
        int32_t mode;
        bool destroyed;
    };
    // Modes 0 and 1 destroy the menus once the display is over; mode 2 drops them from the store
    // and leaves the handles alive.
    for (const Case& c :
         {Case{"the object's menus", 0, true}, Case{"every stored menu", 1, true}, Case{"forgetting only", 2, false}}) {
        SCOPED_TRACE(c.row);
        // The previous row's handler holds a reference to that row's aliveInside, which no longer
        // exists, so it has to go before any rollover can happen.
        obj.clearHandlers();
        // Empties the store, so that this row can create Before and File anew and end with a count
        // of 0.
        obj.act("Delete All Menus", 1);
        obj.clearTriggers();
        before = makePopup(obj, spy, "Before");
        file = makePopup(obj, spy, "File");
        appendItems(file, {10, 11, 12});
        bool aliveInside = false;
        onceAtRollover(10, [&](host::HostedObject& o) {
            o.act("Delete All Menus", c.mode);
            aliveInside = IsMenu(file);
        });
        showDriven("File", {press(VK_DOWN), idle(), idle(), press(VK_RETURN), press(VK_ESCAPE)});

        EXPECT_TRUE(aliveInside);
        EXPECT_EQ(IsMenu(file), !c.destroyed);
        EXPECT_EQ(IsMenu(before), !c.destroyed);
        EXPECT_EQ(obj.exprInt("TotalStoredMenus"), 0);
        // A choice in a menu that left the store is nobody's.
        EXPECT_THAT(obj.triggeredConditions(), ElementsAre(conditionIndex(kOnItemRollover)));
        EXPECT_THAT(reportedErrors(obj), IsEmpty());
        // After forgetting, no stored record owns these handles any more, so the test destroys
        // them itself.
        if (!c.destroyed) {
            DestroyMenu(file);
            DestroyMenu(before);
        }
    }
}

TEST_F(PopupEventsTest, MenusCreatedDuringTheDisplayLeaveTheShownOneIntact) {
    onceAtRollover(10, [&](host::HostedObject& o) {
        for (int k = 0; k < 40; ++k) {  // enough new records to move the store in memory
            o.act("Create Popup Menu", "New " + std::to_string(k));
        }
    });
    std::vector<bool> openDuring;
    obj.onTrigger(kOnItemRollover, {11, "File"}, [&](host::HostedObject& o) {
        // Still true at 11 although the records were added during the rollover of 10. New 39, the
        // last one added, must not have picked up the flag.
        openDuring.push_back(o.cond(kPopupIsOpen, "File"));
        openDuring.push_back(!o.cond(kPopupIsOpen, "New 39"));
    });
    showDriven("File", {press(VK_DOWN), press(VK_DOWN), press(VK_RETURN)});

    EXPECT_THAT(openDuring, ElementsAre(true, true));
    EXPECT_TRUE(obj.cond(kOnPopupItemSelected, 11, "File"));
    // The 40 new menus plus Before, File and After.
    EXPECT_EQ(obj.exprInt("TotalStoredMenus"), 43);
    EXPECT_FALSE(anyOpen());
}

TEST_F(PopupEventsTest, AnotherPopupShownFromARollover) {
    HMENU other = makePopup(obj, spy, "Other");
    appendItems(other, {30, 31});
    obj.clearTriggers();
    std::string chosenWhenOtherReturned;
    onceAtRollover(10, [&](host::HostedObject& o) {
        Display nested;
        nested.x = 400;
        nested.y = 300;
        nested.recurse = 1;
        show(o, "Other", nested);
        chosenWhenOtherReturned = o.exprText("LastPopupMenu$");
    });
    std::vector<bool> bothOpen;
    int32_t lastRolledOverInOther = 0;
    obj.onTrigger(kOnItemRollover, {-1, "Other"}, [&](host::HostedObject& o) {
        bothOpen.push_back(o.cond(kPopupIsOpen, "File") && o.cond(kPopupIsOpen, "Other"));
        lastRolledOverInOther = o.exprInt("LastRolloverItem");
    });
    // The first Down reaches File's 10 and opens Other; the next one moves in Other (where Wine
    // may have highlighted an item already). Escape closes File if closing Other left it open.
    showDriven("File", {press(VK_DOWN), idle(), press(VK_DOWN), press(VK_RETURN), idle(), press(VK_ESCAPE)});

    // Wine sends one more WM_MENUSELECT about Other after Other's display has returned.
    ASSERT_THAT(bothOpen, Not(IsEmpty()));
    EXPECT_TRUE(bothOpen.front());
    EXPECT_EQ(chosenWhenOtherReturned, "Other") << "the nested display took its own choice";
    EXPECT_EQ(obj.exprText("LastPopupMenu$"), "Other");
    EXPECT_EQ(obj.exprInt("LastPopupItem"), lastRolledOverInOther);
    // Other's rollovers ran inside File's, whose event ended last.
    EXPECT_EQ(obj.exprText("LastRolloverMenu"), "File");
    EXPECT_EQ(obj.exprInt("LastRolloverItem"), 10);
    EXPECT_EQ(choices().all, 1u);
    EXPECT_EQ(spy.count("TrackPopupMenuEx"), 2u);
    EXPECT_FALSE(anyOpen());
    EXPECT_THAT(reportedErrors(obj), IsEmpty());
}

// A choice's event runs inside the display that was chosen from, once that menu has closed: another
// display shown from it is no nested one, and takes its own choice before the first one returns.
TEST_F(PopupEventsTest, AnotherPopupShownFromAChoice) {
    HMENU other = makePopup(obj, spy, "Other");
    appendItems(other, {30, 31});
    obj.clearTriggers();
    std::vector<bool> fileOpenInOther;
    obj.onTrigger(kOnItemRollover, {-1, "Other"},
                  [&](host::HostedObject& o) { fileOpenInOther.push_back(o.cond(kPopupIsOpen, "File")); });
    std::string chosenWhenOtherReturned;
    obj.onTrigger(kOnPopupItemSelected, {-1, "File"}, [&](host::HostedObject& o) {
        Display d;
        d.x = 400;
        d.y = 300;
        show(o, "Other", d);
        chosenWhenOtherReturned = o.exprText("LastPopupMenu$");
    });
    std::vector<int32_t> chosenInOther;
    obj.onTrigger(kOnPopupItemSelected, {-1, "Other"},
                  [&](host::HostedObject& o) { chosenInOther.push_back(o.exprInt("LastPopupItem")); });
    {
        MenuDriver driver({press(VK_DOWN), press(VK_RETURN), idle(), press(VK_DOWN), press(VK_DOWN), press(VK_RETURN)});
        show(obj, "File");
        host.pumpFor(100);  // with the driver still on, in case a choice waited for the window
        EXPECT_FALSE(driver.watchdogFired());
        EXPECT_EQ(driver.stepsRun(), 6u);
    }

    // Other's choice ran its events inside File's, which then sees its own choice again.
    EXPECT_THAT(chosenInOther, ElementsAre(31));
    EXPECT_EQ(chosenWhenOtherReturned, "File");
    EXPECT_THAT(fileOpenInOther, Not(IsEmpty()));
    EXPECT_THAT(fileOpenInOther, Each(false));
    EXPECT_EQ(choices().all, 2u);
    EXPECT_EQ(choices().insideTheDisplay, 2u);
    EXPECT_EQ(obj.exprText("LastPopupMenu$"), "File");
    EXPECT_EQ(obj.exprInt("LastPopupItem"), 10);
    EXPECT_FALSE(anyOpen());
    EXPECT_THAT(reportedErrors(obj), IsEmpty());
}

TEST_F(PopupEventsTest, TheShownMenuAgainFromARolloverKeepsTheOuterOneOpen) {
    // Asks for File while File is already being tracked. The inner display fails, and its cleanup
    // must not clear the open flag that belongs to the outer one.
    onceAtRollover(10, [&](host::HostedObject& o) { show(o, "File"); });
    std::vector<bool> openLater;
    obj.onTrigger(kOnItemRollover, {11, "File"},
                  [&](host::HostedObject& o) { openLater.push_back(o.cond(kPopupIsOpen, "File")); });
    showDriven("File", {press(VK_DOWN), idle(), press(VK_DOWN), press(VK_RETURN)});

    // Windows refuses a second display of a menu it is tracking (1446 on Wine and Windows).
    const auto tracks = spy.calls("TrackPopupMenuEx");
    ASSERT_EQ(tracks.size(), 2u);
    // Index 1 is the inner call. The report is compared with the error recorded for it, so the
    // number itself is not fixed in the test.
    ASSERT_NE(tracks[1].lastError, 0u);
    EXPECT_THAT(reportedErrors(obj), ElementsAre(static_cast<int32_t>(tracks[1].lastError)));
    // Read at the rollover of 11, after the inner display was refused, which shows that the outer
    // one went on and still counted as open.
    EXPECT_THAT(openLater, ElementsAre(true));
    EXPECT_TRUE(obj.cond(kOnPopupItemSelected, 11, "File"));
    EXPECT_FALSE(anyOpen());
}

}  // namespace
}  // namespace tarnwick::test
