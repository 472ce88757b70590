// "On Menu Closed" with LastCloseReason() and LastClosedMenu$() (Tarnwick with extras): every way a
// real popup, a real menu bar and the real window menu close under Xvfb, driven by keys and the
// pointer, each giving one event with its reason, in order with the other events; displays that
// nest; and the close's events deleting the menu, showing it again and ending the object.
#include "expected_vocabulary.h"
#include "support/keyboard.h"
#include "support/menu_checks.h"
#include "support/menu_driver.h"
#include "support/test_host.h"

#include <windows.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tarnwick::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr const char* kOnMenuClosed = "On Menu Closed";
constexpr const char* kFileOutline = "Open | 1\nSave | 2\nMore\n    Deep | 3\n";

// The reasons LastCloseReason() gives.
constexpr int kChosen = 0;
constexpr int kDismissed = 1;
constexpr int kClosedByApplication = 2;

// The events of a menu as the application sees them, one line each, in the order they came.
class EventLog {
  public:
    void observe(host::HostedObject& obj) {
        obj.observeTriggers([this](host::HostedObject& o, int condition) { note(o, condition); });
    }
    std::vector<std::string> lines;

    // The closes alone.
    std::vector<std::string> closes() const {
        std::vector<std::string> found;
        std::copy_if(lines.begin(), lines.end(), std::back_inserter(found),
                     [](const std::string& line) { return line.rfind("closed", 0) == 0; });
        return found;
    }

  private:
    void note(host::HostedObject& o, int condition) {
        if (condition == conditionIndex(kOnMenuClosed)) {
            lines.push_back("closed " + o.exprText("LastClosedMenu$") + " " +
                            std::to_string(o.exprInt("LastCloseReason")));
        } else if (condition == conditionIndex("On Menu Opening")) {
            lines.push_back("opened " + o.exprText("LastOpenedMenu$") + "/" + o.exprText("LastOpenedSubmenu$"));
        } else if (condition == conditionIndex("On Popup Item Selected")) {
            lines.push_back("chose " + std::to_string(o.exprInt("LastPopupItem")) + " " + o.exprText("LastPopupMenu$"));
        } else if (condition == conditionIndex("On Menu Bar Item Selected")) {
            lines.push_back("bar chose " + std::to_string(o.exprInt("LastMenuBarItem")));
        } else if (condition == conditionIndex("On Window Menu Item Selected")) {
            lines.push_back("window menu chose " + std::to_string(o.exprInt("LastWindowMenuItem")));
        } else if (condition == conditionIndex("On Item Rollover")) {
            lines.push_back("rollover");
        }
    }
};

std::string closed(const std::string& menu, int reason) {
    return "closed " + menu + " " + std::to_string(reason);
}

// A point of the main window far from where the suite shows its popups (at 300, 300).
void clickInTheWindowAwayFromTheMenu() {
    RECT window{};
    GetWindowRect(testHost().window(), &window);
    runXdotool("mousemove " + std::to_string(window.right - 20) + " " + std::to_string(window.bottom - 20) +
               " click 1");
}

class MenuClosingTest : public HostTest {
  protected:
    void SetUp() override {
        HostTest::SetUp();
        host::HostedObject::keepOnlyTriggersBelow(std::nullopt);  // this suite's conditions are extras
        events.observe(obj);
    }
    void TearDown() override {
        host::HostedObject::keepOnlyTriggersBelow(kFixedConditionCount);
        runXdotool("mousemove 5 5");
        HostTest::TearDown();
    }

    // File, built again when a row deleted it; its root is the build's first CreatePopupMenu.
    void buildFile() {
        if (!obj.cond("Menu Exists", "File")) {
            spy.clear();
            obj.act("Build Menu from Outline", "File", 0, kFileOutline);
            file = reinterpret_cast<HMENU>(static_cast<uintptr_t>(spy.calls("CreatePopupMenu").at(0).result));
        }
    }
    HMENU fileMenu() const { return file; }

    // Shows File at (300, 300) and runs the steps inside its menu loop.
    void showFile(std::vector<MenuDriver::Step> steps) {
        MenuDriver driver(std::move(steps));
        obj.act("Display Popup Menu", "File", 300, 300, 0, 0, 0, 0, 0, 0, 0, 0, 0);
        EXPECT_FALSE(driver.watchdogFired()) << "the menu was still open; the watchdog closed it";
    }

    host::HostedObject obj;
    EventLog events;
    HMENU file = nullptr;
};

struct WayRow {
    const char* way;
    std::function<std::vector<MenuDriver::Step>(host::HostedObject&, HMENU file)> steps;
    int reason;
    std::vector<std::string> chosen;  // the choice's events, which come before the close
};

TEST_F(MenuClosingTest, EachWayAPopupClosesGivesOneEventWithItsReasonAfterTheOthers) {
    const WayRow rows[] = {
        {"Enter on an item",
         [](auto&, HMENU) {
             return std::vector{press(VK_DOWN), press(VK_DOWN), press(VK_RETURN)};
         },
         kChosen,
         {"chose 2 File"}},
        {"a click on an item",
         [](auto&, HMENU file) {
             return std::vector{idle(), clickOn(file, 0)};
         },
         kChosen,
         {"chose 1 File"}},
        {"Enter in a submenu",
         [](auto&, HMENU) {
             return std::vector{press(VK_UP), press(VK_RIGHT), idle(), press(VK_RETURN)};
         },
         kChosen,
         {"chose 3 File"}},
        {"Escape",
         [](auto&, HMENU) {
             return std::vector{idle(), press(VK_ESCAPE)};
         },
         kDismissed,
         {}},
        {"Escape in a submenu, then in the menu",
         [](auto&, HMENU) {
             return std::vector{press(VK_UP), press(VK_RIGHT), idle(), press(VK_ESCAPE), press(VK_ESCAPE)};
         },
         kDismissed,
         {}},
        {"a click elsewhere",
         [](auto&, HMENU) {
             return std::vector{idle(), MenuDriver::Step(clickInTheWindowAwayFromTheMenu)};
         },
         kDismissed,
         {}},
        {"Alt",
         [](auto&, HMENU) {
             return std::vector{idle(), MenuDriver::Step([] { typeChord(VK_MENU); })};
         },
         kDismissed,
         {}},
        // Windows sends WM_CANCELMODE to the window that loses the activation; under Wine 8 without a
        // window manager another window's activation leaves the menu open.
        {"the window losing the focus",
         [](auto&, HMENU) {
             return std::vector{idle(),
                                MenuDriver::Step([] { SendMessageA(testHost().window(), WM_CANCELMODE, 0, 0); })};
         },
         kDismissed,
         {}},
        {"Close Popup Menu from a timer's event",
         [](host::HostedObject& o, HMENU) {
             return std::vector{idle(), MenuDriver::Step([&o] { o.act("Close Popup Menu"); })};
         },
         kClosedByApplication,
         {}},
        {"Delete Menu from a timer's event",
         [](host::HostedObject& o, HMENU) {
             return std::vector{idle(), MenuDriver::Step([&o] { o.act("Delete Menu", "File", 0); })};
         },
         kClosedByApplication,
         {}},
        {"Delete All Menus from a timer's event",
         [](host::HostedObject& o, HMENU) {
             return std::vector{idle(), MenuDriver::Step([&o] { o.act("Delete All Menus", 0); })};
         },
         kClosedByApplication,
         {}},
    };
    for (const WayRow& row : rows) {
        SCOPED_TRACE(row.way);
        buildFile();
        SetForegroundWindow(host.window());
        events.lines.clear();
        showFile(row.steps(obj, fileMenu()));
        EXPECT_THAT(events.closes(), ElementsAre(closed("File", row.reason))) << "one close, with its reason";
        ASSERT_FALSE(events.lines.empty());
        EXPECT_EQ(events.lines.back(), closed("File", row.reason)) << "the close comes after every other event";
        EXPECT_EQ(events.lines.front(), "opened File/") << "the opening comes first";
        std::vector<std::string> choices;
        std::copy_if(events.lines.begin(), events.lines.end(), std::back_inserter(choices),
                     [](const std::string& line) { return line.rfind("chose", 0) == 0; });
        EXPECT_EQ(choices, row.chosen);
        EXPECT_EQ(obj.exprInt("LastCloseReason"), row.reason);
        EXPECT_EQ(obj.exprText("LastClosedMenu$"), "File");
        host.pumpFor(100);
        EXPECT_THAT(events.closes(), ElementsAre(closed("File", row.reason))) << "nothing more came later";
        EXPECT_THAT(reportedErrors(obj), IsEmpty());
    }
}

TEST_F(MenuClosingTest, TheConditionMatchesItsMenuOrABlankAndTheExpressionsStartEmpty) {
    EXPECT_EQ(obj.exprInt("LastCloseReason"), -1) << "no menu has closed yet";
    EXPECT_EQ(obj.exprText("LastClosedMenu$"), "");
    buildFile();
    obj.act("Build Menu from Outline", "Edit", 0, "Undo | 5\n");
    showFile({idle(), press(VK_ESCAPE)});
    struct Row {
        const char* menu;
        bool matches;
    };
    const Row rows[] = {{"", true}, {"File", true}, {"Edit", false}, {"file", false}, {"Fil", false}};
    for (const Row& row : rows) {
        EXPECT_EQ(obj.cond(kOnMenuClosed, row.menu), row.matches) << "\"" << row.menu << "\"";
    }
}

// What gives no close: a display that showed nothing, a display of an object that is not the event
// target (only the event target receives menu events), a menu that no stored menu has.
TEST_F(MenuClosingTest, NothingShownAndMenusOfOtherObjectsGiveNoClose) {
    obj.act("Create Popup Menu", "Empty");
    obj.act("Display Popup Menu", "Empty", 300, 300, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    EXPECT_THAT(reportedErrors(obj), ElementsAre(87));

    buildFile();
    {
        host::HostedObject newer;  // the event target now
        EventLog newerEvents;
        newerEvents.observe(newer);
        showFile({idle(), press(VK_ESCAPE)});
        host.pumpFor(100);
        EXPECT_THAT(newerEvents.closes(), IsEmpty());
    }
    EXPECT_THAT(events.closes(), IsEmpty());

    const HMENU foreign = CreatePopupMenu();
    AppendMenuA(foreign, MF_STRING, 9, "Foreign");
    {
        MenuDriver driver({idle(), press(VK_ESCAPE)});
        TrackPopupMenuEx(foreign, 0, 300, 300, host.window(), nullptr);
    }
    host.pumpFor(100);
    EXPECT_THAT(events.closes(), IsEmpty());
    DestroyMenu(foreign);
}

// A stored popup that the host shows itself (its own TrackPopupMenuEx) is a menu loop of the window:
// its close comes back in the host's message loop, after its choice's events.
TEST_F(MenuClosingTest, AStoredPopupTheHostShowsClosesAfterItsChoice) {
    buildFile();
    {
        MenuDriver driver({press(VK_DOWN), press(VK_RETURN)});
        TrackPopupMenuEx(fileMenu(), 0, 300, 300, host.window(), nullptr);
    }
    host.pumpFor(150);
    EXPECT_THAT(events.closes(), ElementsAre(closed("File", kChosen)));
    ASSERT_FALSE(events.lines.empty());
    EXPECT_EQ(events.lines.back(), closed("File", kChosen));
    EXPECT_NE(std::find(events.lines.begin(), events.lines.end(), "chose 1 File"), events.lines.end());
}

// An object's end closes what it shows: here an older object's menu, shown by the host inside the
// event target's display, closes at that object's end, and the target's display with it.
TEST_F(MenuClosingTest, AnotherObjectsEndClosesTheDisplayAsTheApplication) {
    std::optional<host::HostedObject> older(std::in_place);
    const HMENU olderMenu = makePopup(*older, spy, "Other");
    older->act("Add Item", 1, "Elsewhere", "Other", "", -1, 1, "");
    host::HostedObject target;  // the event target
    EventLog targetEvents;
    targetEvents.observe(target);
    target.act("Build Menu from Outline", "File", 0, kFileOutline);
    {
        MenuDriver driver({idle(), [&] {
                               MenuDriver inner({idle(), [&older] { older.reset(); }});
                               TrackPopupMenuEx(olderMenu, 0, 320, 320, host.window(), nullptr);
                           }});
        target.act("Display Popup Menu", "File", 300, 300, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    }
    host.pumpFor(50);
    EXPECT_THAT(targetEvents.closes(), ElementsAre(closed("File", kClosedByApplication)));
    EXPECT_THAT(reportedErrors(target), IsEmpty());
}

// A modeless menu stays on the screen after TrackPopupMenuEx has returned on Windows; Wine does not
// implement it. Here the host's messages say the menu opened and the display returns at once (the
// spy answers it): the close comes once, when the messages close the menu, back in the message loop.
TEST_F(MenuClosingTest, AModelessMenuClosesWithItsLoopNotWithTheDisplay) {
    buildFile();
    host.forwardToWindowProc(WM_ENTERMENULOOP, TRUE, 0);
    host.forwardToWindowProc(WM_INITMENU, reinterpret_cast<WPARAM>(fileMenu()), 0);
    host.forwardToWindowProc(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(fileMenu()), 0);
    spy.failCall("TrackPopupMenuEx", 1, TRUE, 0);
    obj.act("Display Popup Menu", "File", 300, 300, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    host.pumpFor(50);
    EXPECT_THAT(events.closes(), IsEmpty()) << "the menu is still on the screen";
    host.forwardToWindowProc(WM_UNINITMENUPOPUP, reinterpret_cast<WPARAM>(fileMenu()), 0);
    host.forwardToWindowProc(WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
    host.forwardToWindowProc(WM_EXITMENULOOP, TRUE, 0);
    EXPECT_THAT(events.closes(), IsEmpty()) << "the loop's last message comes from inside the menu code";
    host.pumpFor(50);
    EXPECT_THAT(events.closes(), ElementsAre(closed("File", kDismissed)));
}

// Without a timer (the thread has no room for one) the close comes with the next message the
// window forwards once the loop is over, not the choice itself, whose events come first.
TEST_F(MenuClosingTest, WithoutItsTimerALoopsCloseComesWithTheNextMessage) {
    buildFile();
    spy.failCall("SetTimer", 1, 0, ERROR_NOT_ENOUGH_MEMORY);
    {
        MenuDriver driver({press(VK_DOWN), press(VK_RETURN)});
        TrackPopupMenuEx(fileMenu(), 0, 300, 300, host.window(), nullptr);
    }
    host.pumpFor(100);  // the choice, and whatever the window gets meanwhile
    host.forwardToWindowProc(WM_MOUSEMOVE, 0, 0);
    EXPECT_THAT(events.closes(), ElementsAre(closed("File", kChosen)));
    const auto choice = std::find(events.lines.begin(), events.lines.end(), "chose 1 File");
    EXPECT_LT(choice - events.lines.begin(), events.lines.end() - 1 - events.lines.begin()) << "the choice came first";
    EXPECT_EQ(events.lines.back(), closed("File", kChosen));
}

// Nested displays each close once, the inner one first, and each close's handlers see its own
// values; after them the fields hold the outermost close.
TEST_F(MenuClosingTest, NestedDisplaysCloseInnerFirstEachWithItsOwnValues) {
    buildFile();
    obj.act("Build Menu from Outline", "Edit", 0, "Undo | 5\nRedo | 6\n");
    std::vector<std::string> seenByHandlers;
    obj.onTrigger(kOnMenuClosed, {""}, [&seenByHandlers](host::HostedObject& o) {
        seenByHandlers.push_back(closed(o.exprText("LastClosedMenu$"), o.exprInt("LastCloseReason")));
    });
    // The choice's event shows Edit, which the user leaves with Escape.
    obj.onTrigger("On Popup Item Selected", {1, "File"}, [](host::HostedObject& o) {
        MenuDriver inner({idle(), press(VK_ESCAPE)});
        o.act("Display Popup Menu", "Edit", 320, 320, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    });
    showFile({idle(), press(VK_DOWN), press(VK_RETURN)});
    EXPECT_THAT(events.closes(), ElementsAre(closed("Edit", kDismissed), closed("File", kChosen)));
    EXPECT_THAT(seenByHandlers, ElementsAre(closed("Edit", kDismissed), closed("File", kChosen)));
    EXPECT_EQ(obj.exprText("LastClosedMenu$"), "File");
    EXPECT_EQ(obj.exprInt("LastCloseReason"), kChosen);

    // Shown from File's opening event, inside File's menu loop: closing it closes File too.
    obj.clearHandlers();
    events.lines.clear();
    obj.onTrigger("On Menu Opening", {"File", ""}, [](host::HostedObject& o) {
        MenuDriver inner({idle(), press(VK_ESCAPE)});
        o.act("Display Popup Menu", "Edit", 320, 320, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    });
    showFile({idle(), idle(), press(VK_ESCAPE)});
    EXPECT_THAT(events.closes(), ElementsAre(closed("Edit", kDismissed), closed("File", kDismissed)));
    EXPECT_THAT(reportedErrors(obj), IsEmpty());
}

// The close's events may delete the menu, show it again (a close inside a close) or end the object:
// nothing read before the trigger is used after it.
TEST_F(MenuClosingTest, TheClosesEventsMayDeleteShowAgainOrEndTheObject) {
    buildFile();
    obj.onTrigger(kOnMenuClosed, {"File"}, [](host::HostedObject& o) { o.act("Delete Menu", "File", 0); });
    showFile({idle(), press(VK_ESCAPE)});
    EXPECT_FALSE(obj.cond("Menu Exists", "File"));
    EXPECT_THAT(events.closes(), ElementsAre(closed("File", kDismissed)));
    EXPECT_THAT(reportedErrors(obj), IsEmpty());

    obj.clearHandlers();
    events.lines.clear();
    buildFile();
    int shownAgain = 0;
    std::vector<std::string> seenAfter;
    obj.onTrigger(kOnMenuClosed, {"File"}, [&shownAgain](host::HostedObject& o) {
        if (shownAgain++ == 0) {
            MenuDriver again({idle(), press(VK_DOWN), press(VK_RETURN)});
            o.act("Display Popup Menu", "File", 300, 300, 0, 0, 0, 0, 0, 0, 0, 0, 0);
        }
    });
    obj.onTrigger(kOnMenuClosed, {""}, [&seenAfter](host::HostedObject& o) {
        seenAfter.push_back(closed(o.exprText("LastClosedMenu$"), o.exprInt("LastCloseReason")));
    });
    showFile({idle(), press(VK_ESCAPE)});
    EXPECT_THAT(events.closes(), ElementsAre(closed("File", kDismissed), closed("File", kChosen)));
    EXPECT_THAT(seenAfter, ElementsAre(closed("File", kChosen), closed("File", kDismissed)))
        << "the outer close's later handler sees its own values again";
    EXPECT_EQ(obj.exprInt("LastCloseReason"), kDismissed);

    obj.clearHandlers();
    obj.onTrigger(kOnMenuClosed, {"File"}, [](host::HostedObject& o) { o.destroy(); });
    showFile({idle(), press(VK_ESCAPE)});
    host.pumpFor(100);
    EXPECT_FALSE(obj.alive());
}

class MenuBarClosingTest : public MenuClosingTest {
  protected:
    void SetUp() override {
        MenuClosingTest::SetUp();
        obj.act("Build Menu from Outline", "Bar", 1, "&File\n    Open | 1\n    Save | 2\n&Edit\n    Undo | 5\n");
        obj.act("Assign Menu Bar", "Bar", 0);
    }
    void TearDown() override {
        if (obj.alive()) {
            obj.act("Remove Menu Bar", 2);
        }
        MenuClosingTest::TearDown();
    }

    // Opens the bar's File as Alt+F does and runs the steps in its loop; the close comes back in the
    // host's message loop.
    void openDriven(WPARAM key, std::vector<MenuDriver::Step> steps) {
        MenuDriver driver(std::move(steps));
        PostMessageA(host.window(), WM_SYSCOMMAND, SC_KEYMENU, static_cast<LPARAM>(key));
        host.pumpFor(1200);
        EXPECT_FALSE(driver.watchdogFired()) << "the menu was still open; the watchdog closed it";
    }
};

struct LoopRow {
    const char* way;
    WPARAM key;  // the key of SC_KEYMENU: 'f' the bar's File, ' ' the window menu
    std::function<std::vector<MenuDriver::Step>(host::HostedObject&, HMENU file)> steps;
    std::string menu;
    int reason;
    std::vector<std::string> before;  // the events that come right before the close
};

// The menu loop posts its choice before its last messages (Wine 8 as Windows): the choice's events
// come first, then the close.
TEST_F(MenuBarClosingTest, EachWayTheBarAndTheWindowMenuCloseGivesOneEvent) {
    obj.act("Load Window Menu", "Win");
    obj.act("Add Item", 100, "Custom", "Win", "", -1, 1, "");
    const LoopRow rows[] = {
        {"Enter on a drop-down's item",
         'f',
         [](auto&, HMENU) {
             return std::vector{idle(), press(VK_DOWN), press(VK_RETURN)};
         },
         "Bar",
         kChosen,
         {"bar chose 2"}},
        {"a click on a drop-down's item",
         'f',
         [](auto&, HMENU) {
             return std::vector{idle(), MenuDriver::Step([] {
                                    const HMENU file = GetSubMenu(GetMenu(testHost().window()), 0);
                                    clickOn(file, 0)();
                                })};
         },
         "Bar",
         kChosen,
         {"bar chose 1"}},
        {"Escape twice",
         'f',
         [](auto&, HMENU) {
             return std::vector{idle(), press(VK_ESCAPE), press(VK_ESCAPE)};
         },
         "Bar",
         kDismissed,
         {"opened Bar/File"}},
        {"a click elsewhere",
         'f',
         [](auto&, HMENU) {
             return std::vector{idle(), MenuDriver::Step(clickInTheWindowAwayFromTheMenu)};
         },
         "Bar",
         kDismissed,
         {"opened Bar/File"}},
        {"Close Popup Menu from a timer's event",
         'f',
         [](host::HostedObject& o, HMENU) {
             return std::vector{idle(), MenuDriver::Step([&o] { o.act("Close Popup Menu"); })};
         },
         "Bar",
         kClosedByApplication,
         {"opened Bar/File"}},
        {"the window menu's item",
         ' ',
         [](auto&, HMENU) {
             return std::vector{idle(), press(VK_UP), press(VK_RETURN)};
         },
         "Win",
         kChosen,
         {"window menu chose 100"}},
        {"the window menu's Escape",
         ' ',
         [](auto&, HMENU) {
             return std::vector{idle(), press(VK_ESCAPE), press(VK_ESCAPE)};
         },
         "Win",
         kDismissed,
         {}},
    };
    for (const LoopRow& row : rows) {
        SCOPED_TRACE(row.way);
        events.lines.clear();
        openDriven(row.key, row.steps(obj, fileMenu()));
        EXPECT_THAT(events.closes(), ElementsAre(closed(row.menu, row.reason)));
        ASSERT_GE(events.lines.size(), row.before.size() + 1);
        EXPECT_EQ(events.lines.back(), closed(row.menu, row.reason)) << "the close comes last";
        EXPECT_EQ(
            std::vector(events.lines.end() - 1 - static_cast<ptrdiff_t>(row.before.size()), events.lines.end() - 1),
            row.before);
    }
    obj.act("Revert Window Menu");
    EXPECT_THAT(reportedErrors(obj), IsEmpty());
}

// A display from the bar's choice runs its own menu loop before the bar's close comes back: the
// display closes inside the choice's events, then the bar.
TEST_F(MenuBarClosingTest, ADisplayFromTheBarsChoiceClosesBeforeTheBar) {
    buildFile();
    obj.onTrigger("On Menu Bar Item Selected", {-1}, [](host::HostedObject& o) {
        MenuDriver inner({idle(), press(VK_ESCAPE)});
        o.act("Display Popup Menu", "File", 300, 300, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    });
    openDriven('f', {idle(), press(VK_RETURN)});
    EXPECT_THAT(events.closes(), ElementsAre(closed("File", kDismissed), closed("Bar", kChosen)));
}

}  // namespace
}  // namespace tarnwick::test
