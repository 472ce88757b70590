// Events that nest: a handler shows a menu (the same one again, or another), and that display's
// choice or rollover triggers inside the handler, before the host tries the outer trigger's other
// handlers. Every handler must see the event that triggered it, run once for it, and after all the
// events the fields hold the outermost event of their kind. Real displays under Xvfb, driven by
// keys; right clicks and menu-bar commands are passed to WindowProc, as the host forwards them.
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

using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

constexpr const char* kChoice = "On Popup Item Selected";
constexpr const char* kRollover = "On Item Rollover";
constexpr const char* kRightClick = "On Item Right-Clicked";
constexpr const char* kMenuBar = "On Menu Bar Item Selected";

// What a handler does once it has noted what it saw.
enum class Does { Nothing, ShowsP, ShowsQ, ShowsQInsideTheDisplay, SendsCommand6 };

struct HandlerRow {
    const char* condition;
    int item;
    const char* menu;  // unused by the menu-bar condition
    Does does = Does::Nothing;
};

// How a row starts: a display of P, a right click on P's first item, or the menu-bar command 5.
enum class Start { ShowP, RightClickOnP, Command5 };

struct Nesting {
    const char* row;
    std::vector<HandlerRow> handlers;
    Start start;
    std::vector<UINT> keys;         // pressed one per tick, whichever menu is shown; 0 is a tick of nothing
    std::vector<std::string> seen;  // "<handler's index>: <the fields of its kind as it ran>"
};

// P holds 1 "&One", 2 "&Two" and 3 "T&hree"; Q holds 30 and 31.
class NestedEventsTest : public HostTest {
  protected:
    void SetUp() override {
        HostTest::SetUp();
        p = makePopup(obj, spy, "P");
        obj.act("Add Item", 1, "&One", "P", "", -1, 1, "");
        obj.act("Add Item", 2, "&Two", "P", "", -1, 1, "");
        obj.act("Add Item", 3, "T&hree", "P", "", -1, 1, "");
        obj.act("Create Popup Menu", "Q");
        obj.act("Add Item", 30, "Thirty", "Q", "", -1, 1, "");
        obj.act("Add Item", 31, "Thirty-one", "Q", "", -1, 1, "");
        obj.clearTriggers();
    }

    static void show(host::HostedObject& o, const char* menu, int32_t insideTheDisplay = 0) {
        o.act("Display Popup Menu", menu, 300, 300, 0, 0, 0, 0, 0, 0, insideTheDisplay, 0, 0);
    }

    // The fields of the handler's kind, as its condition reads them.
    static std::string fieldsOf(host::HostedObject& o, const HandlerRow& handler) {
        const std::string condition = handler.condition;
        if (condition == kChoice) {
            return o.exprText("LastPopupMenu$") + " " + std::to_string(o.exprInt("LastPopupItem"));
        }
        if (condition == kRollover) {
            return o.exprText("LastRolloverMenu") + " " + std::to_string(o.exprInt("LastRolloverItem"));
        }
        if (condition == kRightClick) {
            return o.exprText("LastPopupRCMenu") + " " + std::to_string(o.exprInt("LastPopupRightClick"));
        }
        return std::to_string(o.exprInt("LastMenuBarItem"));
    }

    void install(const HandlerRow& handler, size_t index) {
        std::vector<host::Value> args{handler.item};
        if (std::string(handler.condition) != kMenuBar) {
            args.emplace_back(handler.menu);
        }
        obj.onTrigger(handler.condition, args, [this, handler, index](host::HostedObject& o) {
            seen.push_back(std::to_string(index) + ": " + fieldsOf(o, handler));
            switch (handler.does) {
                case Does::Nothing:
                    break;
                case Does::ShowsP:
                    show(o, "P");
                    break;
                case Does::ShowsQ:
                    show(o, "Q");
                    break;
                case Does::ShowsQInsideTheDisplay:
                    show(o, "Q", 1);
                    break;
                case Does::SendsCommand6:
                    host.forwardToWindowProc(WM_COMMAND, 6, 0);
                    break;
            }
        });
    }

    void start(Start how) {
        switch (how) {
            case Start::ShowP:
                show(obj, "P");
                break;
            case Start::RightClickOnP:
                host.forwardToWindowProc(WM_MENURBUTTONUP, 0, reinterpret_cast<LPARAM>(p));
                break;
            case Start::Command5:
                host.forwardToWindowProc(WM_COMMAND, 5, 0);
                break;
        }
    }

    host::HostedObject obj;
    HMENU p = nullptr;
    std::vector<std::string> seen;
};

TEST_F(NestedEventsTest, EachHandlerSeesTheEventThatTriggeredIt) {
    const Nesting cases[] = {
        {"P shown again from its first item's event, the second item chosen there",
         {{kChoice, 1, "P", Does::ShowsP}, {kChoice, -1, "P"}},
         Start::ShowP,
         {VK_DOWN, VK_RETURN, 0, VK_DOWN, VK_DOWN, VK_RETURN},
         {"0: P 1", "1: P 2", "1: P 1"}},
        {"the second item's event shows P again too, and that display is dismissed",
         {{kChoice, 1, "P", Does::ShowsP}, {kChoice, 2, "P", Does::ShowsP}, {kChoice, -1, "P"}},
         Start::ShowP,
         {VK_DOWN, VK_RETURN, 0, VK_DOWN, VK_DOWN, VK_RETURN, 0, VK_ESCAPE},
         {"0: P 1", "1: P 2", "2: P 2", "2: P 1"}},
        {"another menu shown from a choice's event",
         {{kChoice, 1, "P", Does::ShowsQ}, {kChoice, -1, ""}},
         Start::ShowP,
         {VK_DOWN, VK_RETURN, 0, VK_DOWN, VK_RETURN},
         {"0: P 1", "1: Q 30", "1: P 1"}},
        {"another menu shown from a rollover's event, inside the display",
         {{kRollover, 1, "P", Does::ShowsQInsideTheDisplay}, {kRollover, -1, ""}},
         Start::ShowP,
         {VK_DOWN, 0, VK_DOWN, VK_ESCAPE, 0, VK_ESCAPE},
         {"0: P 1", "1: Q 30", "1: Q 31", "1: P 1"}},  // Wine highlights Q's first item as Q opens
        {"a choice inside a right click's event",
         {{kRightClick, -1, "", Does::ShowsP}, {kChoice, -1, ""}, {kRightClick, -1, ""}},
         Start::RightClickOnP,
         {VK_DOWN, VK_DOWN, VK_RETURN},
         {"0: P 1", "1: P 2", "2: P 1"}},
        {"three levels of choices",
         {{kChoice, 1, "P", Does::ShowsP}, {kChoice, 2, "P", Does::ShowsP}, {kChoice, -1, "P"}},
         Start::ShowP,
         {VK_DOWN, VK_RETURN, 0, VK_DOWN, VK_DOWN, VK_RETURN, 0, VK_DOWN, VK_DOWN, VK_DOWN, VK_RETURN},
         {"0: P 1", "1: P 2", "2: P 3", "2: P 2", "2: P 1"}},
        {"a menu-bar command inside a menu-bar command's event",
         {{kMenuBar, 5, "", Does::SendsCommand6}, {kMenuBar, -1, ""}},
         Start::Command5,
         {},
         {"0: 5", "1: 6", "1: 5"}},
    };
    for (const Nesting& c : cases) {
        SCOPED_TRACE(c.row);
        obj.clearHandlers();
        seen.clear();
        for (size_t i = 0; i < c.handlers.size(); ++i) {
            install(c.handlers[i], i);
        }
        std::vector<MenuDriver::Step> steps;
        for (UINT key : c.keys) {
            steps.push_back(key ? press(key) : idle());
        }
        {
            MenuDriver driver(std::move(steps));
            start(c.start);
            host.pumpFor(100);
            EXPECT_FALSE(driver.watchdogFired()) << "a menu was left open";
        }
        EXPECT_THAT(seen, ElementsAreArray(c.seen));
        // After all the events the fields hold the outermost event of their kind.
        const HandlerRow& outermost = c.handlers.front();
        EXPECT_EQ(fieldsOf(obj, outermost), c.seen.front().substr(3));
        EXPECT_THAT(reportedErrors(obj), IsEmpty());
    }
}

}  // namespace
}  // namespace tarnwick::test
