// The application's events run inside the object's own calls: an "On Error" report in the middle
// of an action, a menu event inside WindowProc, and both while a popup menu is on the screen. For
// every trigger the object fires, each of five handlers (delete the menu concerned, delete all
// menus, create menus, show another popup, close the object's popup) must leave no crash, no lost
// or corrupted record, and the outer call finishing as it does without the handler: the same
// reports, the same store but for what the handler itself did, the same event recorded.
#include "support/menu_checks.h"
#include "support/menu_driver.h"
#include "support/store_invariants.h"
#include "support/test_host.h"

#include "contract/run_data.h"
#include "store/stored_menu.h"

#include <windows.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tarnwick::test {
namespace {

using host::HostedObject;
using host::Value;

constexpr const char* kOnPopupItemSelected = "On Popup Item Selected";
constexpr const char* kOnItemRightClicked = "On Item Right-Clicked";
constexpr const char* kOnMenuBarItemSelected = "On Menu Bar Item Selected";
constexpr const char* kOnWindowMenuItemSelected = "On Window Menu Item Selected";
constexpr const char* kOnItemRollover = "On Item Rollover";
constexpr DWORD kInjected = 0x2A17;  // the code a failing call made by the spy leaves

// What an event handler does, once, from the first trigger it sees.
enum class Handler { DeleteConcerned, DeleteAll, CreateMenus, ShowAnother, ClosePopup };

const char* handlerName(Handler handler) {
    switch (handler) {
        case Handler::DeleteConcerned:
            return "deletes the menu concerned";
        case Handler::DeleteAll:
            return "deletes all menus";
        case Handler::CreateMenus:
            return "creates menus";
        case Handler::ShowAnother:
            return "shows another popup";
        case Handler::ClosePopup:
            return "closes the popup";
    }
    return "";
}

constexpr Handler kHandlers[] = {Handler::DeleteConcerned, Handler::DeleteAll, Handler::CreateMenus,
                                 Handler::ShowAnother, Handler::ClosePopup};

// A stored menu as the application sees it: its name, and its handle.
using StoreView = std::map<std::string, HMENU>;

// The store every case starts with: File (popup) with 10, 11, 12 and the submenu Sub (13, holding
// 20); Other (popup) with 30 and 31; Bar (menu bar) with 40; Sys, the window menu.
class ReentrancyTest : public HostTest {
  protected:
    void TearDown() override {
        SetMenu(host.window(), nullptr);
        GetSystemMenu(host.window(), TRUE);
        host.pump();
        HostTest::TearDown();
    }

    std::unique_ptr<HostedObject> makeObject() {
        // A case before may have destroyed the window menu or left a menu bar.
        SetMenu(host.window(), nullptr);
        GetSystemMenu(host.window(), TRUE);
        auto object = std::make_unique<HostedObject>(host);
        HostedObject& o = *object;
        o.act("Create Popup Menu", "File");
        for (int id : {10, 11, 12}) {
            o.act("Add Item", id, "Item " + std::to_string(id), "File", "", -1, 1, "");
        }
        o.act("Add Submenu", 13, "Sub", "Sub", "File", "", -1, 1);
        o.act("Add Item", 20, "Deep", "File", "Sub", -1, 1, "");
        o.act("Create Popup Menu", "Other");
        o.act("Add Item", 30, "Thirty", "Other", "", -1, 1, "");
        o.act("Add Item", 31, "Thirty-one", "Other", "", -1, 1, "");
        o.act("Create Menu Bar", "Bar");
        o.act("Add Item", 40, "Forty", "Bar", "", -1, 1, "");
        o.act("Load Window Menu", "Sys");
        EXPECT_EQ(o.exprInt("TotalStoredMenus"), 4);
        EXPECT_THAT(reportedErrors(o), ::testing::IsEmpty());
        o.clearTriggers();
        return object;
    }

    // The stored menus with their handles, read from the object's records.
    static StoreView namedHandles(const HostedObject& o) {
        StoreView view;
        for (const StoredMenu& stored : *static_cast<const RunData*>(o.runData())->storedMenus) {
            view[stored.name] = stored.menu;
        }
        return view;
    }

    // Installs the handler for `condition` (with wildcard parameters); it runs once. Reports made
    // while it runs are its own and are told apart from the outer call's.
    void installHandler(HostedObject& o, std::string_view condition, Handler handler, const std::string& concerned) {
        std::vector<Value> args;
        if (condition == kOnError || condition == kOnMenuBarItemSelected || condition == kOnWindowMenuItemSelected) {
            args = {-1};
        } else {
            args = {-1, ""};
        }
        o.onTrigger(condition, args, [this, handler, concerned](HostedObject& inner) {
            if (handlerRan_) {
                return;
            }
            handlerRan_ = true;
            inHandler_ = true;
            run(inner, handler, concerned);
            inHandler_ = false;
        });
    }

    void run(HostedObject& o, Handler handler, const std::string& concerned) {
        switch (handler) {
            case Handler::DeleteConcerned:
                o.act("Delete Menu", concerned, 0);
                break;
            case Handler::DeleteAll:
                o.act("Delete All Menus", 0);
                break;
            case Handler::CreateMenus:
                o.act("Create Popup Menu", "New");
                o.act("Add Item", 50, "Fifty", "New", "", -1, 1, "");
                o.act("Create Menu Bar", "NewBar");
                break;
            case Handler::ShowAnother: {
                // Inside another display this one closes both (Wine ends the outer menu with it).
                MenuDriver driver({idle(), [] { EndMenu(); }});
                o.act("Display Popup Menu", "Other", 400, 150, 0, 0, 0, 0, 0, 0, 1, 0, 0);
                EXPECT_FALSE(driver.watchdogFired()) << "the other popup stayed open";
                break;
            }
            case Handler::ClosePopup:
                o.act("Close Popup Menu");
                break;
        }
    }

    // The store after the outer call, as it is without a handler, changed by what `handler` did.
    static StoreView expectedStore(StoreView store, Handler handler, const std::string& concerned) {
        switch (handler) {
            case Handler::DeleteConcerned:
                store.erase(concerned);
                break;
            case Handler::DeleteAll:
                store.clear();
                break;
            case Handler::CreateMenus:
                store["New"] = nullptr;
                store["NewBar"] = nullptr;
                break;
            default:
                break;
        }
        return store;
    }

    // The reports the outer call made, the handler's own left out.
    void observeReports(HostedObject& o) {
        outerReports_.clear();
        o.observeTriggers([this](HostedObject& inner, int condition) {
            if (condition == conditionIndex(kOnError) && !inHandler_) {
                outerReports_.push_back(inner.exprInt("LastError"));
            }
        });
    }

    // Names of the store and, for the records that were there before, their handles unchanged.
    void expectStore(HostedObject& o, const StoreView& expected, const StoreView& before) {
        std::vector<std::string> names;
        const int count = o.exprInt("TotalStoredMenus");
        for (int i = 0; i < count; ++i) {
            names.push_back(o.exprText("StoredMenuAt$", i));
        }
        std::vector<std::string> wanted;
        for (const auto& [name, handle] : expected) {
            wanted.push_back(name);
        }
        EXPECT_THAT(names, ::testing::UnorderedElementsAreArray(wanted));
        for (const auto& [name, handle] : before) {
            if (expected.count(name) && o.cond("Menu Exists", name)) {
                // The record still names its menu: an item added through it lands there.
                const int itemsBefore = GetMenuItemCount(handle);
                o.act("Add Item", 99, "Probe", name, "", -1, 1, "");
                EXPECT_EQ(GetMenuItemCount(handle), itemsBefore + 1) << name << " lost its menu";
            }
        }
    }

    bool handlerRan_ = false;
    bool inHandler_ = false;
    std::vector<int32_t> outerReports_;
};

// --- "On Error" from every action that reports -------------------------------------------------

// An action made to report: its arguments, the call the spy makes fail (none: it reports a code of
// its own), the codes it reports, and the menu concerned (the one it works on, or File).
struct ReportingCall {
    const char* title;
    std::vector<Value> args;
    const char* failing;  // a judged Windows call made to fail with kInjected, or null
    uint32_t failValue;   // what the failing call returns
    std::vector<int32_t> reports;
    const char* concerned;
    bool duringDisplay = false;  // also run from an event during a display
};

std::vector<ReportingCall> reportingCalls(const std::string& missingFile) {
    const int32_t injected = static_cast<int32_t>(kInjected);
    return {
        {"Create Popup Menu", {"File"}, nullptr, 0, {183}, "File", true},
        {"Create Popup Menu", {""}, nullptr, 0, {13}, "File"},
        {"Create Popup Menu", {"Fresh"}, "SetMenuInfo", 0, {injected}, "File"},
        {"Create Menu Bar", {"Bar"}, nullptr, 0, {183}, "Bar"},
        {"Load Menu Bar", {"App"}, nullptr, 0, {1}, "Bar"},
        {"Load Window Menu", {"Sys"}, nullptr, 0, {183}, "Sys"},
        {"Delete Menu", {"Nope", 0}, nullptr, 0, {2}, "File"},
        {"Delete Menu", {"File", 0}, "DestroyMenu", 0, {injected}, "File", true},
        {"Delete Menu", {"Other", 0}, "DestroyMenu", 0, {injected}, "Other", true},
        {"Delete All Menus", {0}, "DestroyMenu", 0, {injected}, "File", true},
        {"Add Item", {60, "Sixty", "File", "Nope", -1, 1, ""}, nullptr, 0, {2}, "File"},
        {"Add Item", {60, "Sixty", "File", "Sub", -1, 1, ""}, "InsertMenuA", 0, {injected}, "File"},
        {"Add Item", {60, "Sixty", "File", "", -1, 1, ""}, "DrawMenuBar", 0, {injected}, "File", true},
        {"Display Popup Menu", {"Nope", 200, 200, 0, 0, 0, 0, 0, 0, 0, 0, 0}, nullptr, 0, {2}, "File"},
        {"Display Popup Menu", {"Bar", 200, 200, 0, 0, 0, 0, 0, 0, 0, 0, 0}, nullptr, 0, {1}, "Bar"},
        {"Display Popup Menu",
         {"File", 200, 200, 0, 0, 0, 0, 0, 0, 0, 0, 0},
         "TrackPopupMenuEx",
         0,
         {injected},
         "File",
         true},
        {"Display Popup Menu",
         {"Other", 400, 150, 0, 0, 0, 0, 0, 0, 1, 0, 0},
         "TrackPopupMenuEx",
         0,
         {injected},
         "Other",
         true},
        {"Add Submenu", {61, "More", "More", "File", "", -1, 1}, "InsertMenuItemA", 0, {injected}, "File"},
        {"Add Separator", {62, "Nope", "", -1, 1}, nullptr, 0, {2}, "File"},
        {"Add Line Break", {63, "File", "", -1, 1, 1}, "InsertMenuA", 0, {injected}, "File"},
        {"Delete Item", {10, 0, "File", ""}, "DeleteMenu", 0, {injected}, "File"},
        {"Delete Item", {13, 0, "File", ""}, "DrawMenuBar", 0, {injected}, "File"},
        {"Set Default Item", {10, 0, "File", ""}, "SetMenuDefaultItem", 0, {injected}, "File"},
        {"Solid Color", {"File", "", 0x336699, 1}, "SetMenuInfo", 0, {injected}, "File", true},
        {"Set Auto-Dismiss", {"Bar", 1}, nullptr, 0, {1}, "Bar"},
        {"Set Modality", {"Other", 1}, "SetMenuInfo", 0, {injected}, "Other"},
        {"Set Checkmark Space", {"File", "Nope", 1, 0}, nullptr, 0, {2}, "File"},
        {"Set Maximum Height", {"File", "", 100, 1}, "DrawMenuBar", 0, {injected}, "File"},
        {"Set Exclusion Rectangle", {"Bar", 1, 2, 3, 4}, nullptr, 0, {1}, "Bar"},
        {"Remove Exclusion Rectangle", {"Nope"}, nullptr, 0, {2}, "File"},
        {"Set Text", {11, 0, "Eleven", "", "File", ""}, "SetMenuItemInfoA", 0, {injected}, "File"},
        {"Set ID", {11, 0, 111, "File", ""}, "SetMenuItemInfoA", 0, {injected}, "File"},
        {"Set Enabled", {11, 0, 0, "File", ""}, "GetMenuItemInfoA", 0, {injected}, "File"},
        {"Set Check", {11, 0, 1, "File", ""}, "SetMenuItemInfoA", 0, {injected}, "File"},
        {"Set Radio Check", {11, 10, 12, 0, "File", ""}, "CheckMenuRadioItem", 0, {injected}, "File"},
        {"Set Highlight", {11, 0, 1, "File", "Nope"}, nullptr, 0, {2}, "File"},
        {"From OS Icon", {8, 11, 0, "File", ""}, "SetMenuItemInfoA", 0, {injected}, "File"},
        {"From Bitmap/Bank", {missingFile, 11, 0, "File", "", 0}, "LoadImageA", 0, {injected}, "File"},
        {"Remove Item Icon", {11, 0, "File", ""}, "DrawMenuBar", 0, {injected}, "File"},
        {"Set Check Icons", {missingFile, "", 11, 0, "File", "", 0}, "LoadImageA", 0, {injected}, "File"},
        {"Close Popup Menu", {}, "EndMenu", 0, {injected}, "File", true},
        {"Assign Menu Bar", {"File", 0}, nullptr, 0, {1}, "File"},
        {"Assign Menu Bar", {"Bar", 0}, "SetMenu", 1, {injected}, "Bar", true},
        {"Remove Menu Bar", {0}, "GetMenu", 0, {injected}, "Bar"},
        {"Add to Bank", {missingFile, 0}, "LoadImageA", 0, {injected}, "File"},
        {"Bitmap Pattern", {"Other", "", missingFile, 0}, "LoadImageA", 0, {injected}, "Other"},
    };
}

std::string rowName(const ReportingCall& call) {
    std::string name = call.title;
    name += call.failing ? std::string(", failing ") + call.failing : ", reporting its own code";
    return name;
}

class ReportingReentrancyTest : public ReentrancyTest {
  protected:
    struct Outcome {
        std::vector<int32_t> reports;  // the outer call's own
        StoreView store;               // the names stored afterwards (no handles)
    };

    // Runs the call on a fresh store, directly or from the first rollover of File while File is on
    // the screen, with `handler` (if any) as the "On Error" event. With a baseline (the outcome
    // without a handler), checks that the store is that baseline changed by what the handler did.
    Outcome run(const ReportingCall& call,
                std::optional<Handler> handler,
                bool duringDisplay,
                const Outcome* baseline = nullptr) {
        auto object = makeObject();
        HostedObject& o = *object;
        StoreInvariants store;
        const StoreView before = namedHandles(o);
        handlerRan_ = false;
        if (handler) {
            installHandler(o, kOnError, *handler, call.concerned);
        }
        observeReports(o);
        auto act = [&](HostedObject& target) {
            if (call.failing) {
                spy.failCall(call.failing, 1, call.failValue, kInjected);
            }
            target.callAction(call.title, call.args);
            spy.clearFailures();
        };
        if (!duringDisplay) {
            act(o);
        } else {
            bool ran = false;
            o.onTrigger(kOnItemRollover, {10, "File"}, [&](HostedObject& target) {
                if (!ran) {
                    ran = true;
                    act(target);
                }
            });
            MenuDriver driver({press(VK_DOWN), idle(), idle(), press(VK_ESCAPE), [] { EndMenu(); }});
            o.act("Display Popup Menu", "File", 200, 200, 0, 0, 0, 0, 0, 0, 0, 0, 0);
            EXPECT_FALSE(driver.watchdogFired()) << "the display did not end";
            EXPECT_TRUE(ran);
            host.pumpFor(50);
        }
        // A call that reports nothing runs no handler: Delete Menu of the menu on the screen leaves
        // its destruction to the display's end and calls no DestroyMenu that could fail.
        EXPECT_EQ(handlerRan_, handler.has_value() && !(baseline && baseline->reports.empty()));
        EXPECT_TRUE(store.hold(o, spy));
        o.clearHandlers();
        Outcome outcome{outerReports_, {}};
        for (int i = 0, n = o.exprInt("TotalStoredMenus"); i < n; ++i) {
            outcome.store[o.exprText("StoredMenuAt$", i)] = nullptr;
        }
        if (baseline && handler) {
            EXPECT_EQ(outcome.reports, baseline->reports);
            expectStore(o, handlerRan_ ? expectedStore(baseline->store, *handler, call.concerned) : baseline->store,
                        before);
        }
        EXPECT_FALSE(o.cond("Popup is Open", ""));
        return outcome;
    }
};

TEST_F(ReportingReentrancyTest, EventsOfEveryReportingActionLeaveItFinishingAsWithoutThem) {
    for (const ReportingCall& call : reportingCalls("C:\\no such folder\\missing.bmp")) {
        Outcome baseline;
        {
            SCOPED_TRACE(rowName(call) + ", no handler");
            baseline = run(call, std::nullopt, false);
            EXPECT_EQ(baseline.reports, call.reports);
        }
        for (Handler handler : kHandlers) {
            SCOPED_TRACE(rowName(call) + ", an \"On Error\" event that " + handlerName(handler));
            run(call, handler, false, &baseline);
        }
    }
}

// The same from an event while a popup menu is on the screen, for the actions that go on after a
// report, or that show or change the shown menu. The display must end normally as well.
TEST_F(ReportingReentrancyTest, EventsOfReportingActionsInsideADisplay) {
    for (const ReportingCall& call : reportingCalls("C:\\no such folder\\missing.bmp")) {
        if (!call.duringDisplay) {
            continue;
        }
        Outcome baseline;
        {
            SCOPED_TRACE(rowName(call) + " during a display, no handler");
            baseline = run(call, std::nullopt, true);
        }
        for (Handler handler : kHandlers) {
            SCOPED_TRACE(rowName(call) + " during a display, an \"On Error\" event that " + handlerName(handler));
            run(call, handler, true, &baseline);
        }
    }
}

// --- menu events ---------------------------------------------------------------------------------

// A menu event as the host forwards it to WindowProc, the condition it triggers, the menu
// concerned, and the expression that reads what it recorded, with the value it must keep.
struct MenuEvent {
    const char* name;
    const char* condition;
    UINT message;
    WPARAM wParam;
    const char* menu;  // whose handle lParam carries; null for none
    const char* concerned;
    const char* recorded;  // the expression of the recorded item
    int32_t item;
    const char* recordedMenu;  // the expression of the recorded menu, or null
};

const MenuEvent kMenuEvents[] = {
    {"a choice in a popup", kOnPopupItemSelected, WM_MENUCOMMAND, 1, "File", "File", "LastPopupItem", 11,
     "LastPopupMenu$"},
    {"a right click", kOnItemRightClicked, WM_MENURBUTTONUP, 2, "File", "File", "LastPopupRightClick", 12,
     "LastPopupRCMenu"},
    {"a rollover", kOnItemRollover, WM_MENUSELECT, MAKEWPARAM(10, MF_HILITE), "File", "File", "LastRolloverItem", 10,
     "LastRolloverMenu"},
    {"a menu-bar choice", kOnMenuBarItemSelected, WM_COMMAND, 40, nullptr, "Bar", "LastMenuBarItem", 40, nullptr},
    {"a window-menu command", kOnWindowMenuItemSelected, WM_SYSCOMMAND, SC_MOVE, nullptr, "Sys", "LastWindowMenuItem",
     SC_MOVE, nullptr},
};

class MenuEventReentrancyTest : public ReentrancyTest {
  protected:
    void send(HostedObject& o, const MenuEvent& event) {
        const StoreView store = namedHandles(o);
        const LPARAM lParam = event.menu ? reinterpret_cast<LPARAM>(store.at(event.menu)) : 0;
        EXPECT_EQ(host.forwardToWindowProc(event.message, event.wParam, lParam), 0u);
    }

    // What every case checks after the outer call: the event recorded, the store, the reports.
    void expectFinished(HostedObject& o,
                        const MenuEvent& event,
                        Handler handler,
                        const StoreView& before,
                        StoreInvariants& store) {
        EXPECT_TRUE(handlerRan_);
        EXPECT_THAT(outerReports_, ::testing::IsEmpty());
        EXPECT_TRUE(store.hold(o, spy));
        o.clearHandlers();
        if (handler == Handler::ShowAnother && std::string_view(event.condition) == kOnItemRollover &&
            o.exprText(event.recordedMenu) == "Other") {
            // The other popup, opened from a menu that has the keyboard, highlights its first
            // item: a rollover of its own, recorded after the outer one.
            EXPECT_EQ(o.exprInt(event.recorded), 30);
        } else {
            EXPECT_EQ(o.exprInt(event.recorded), event.item);
            if (event.recordedMenu) {
                EXPECT_EQ(o.exprText(event.recordedMenu), event.concerned);
            }
        }
        EXPECT_FALSE(o.cond("Popup is Open", ""));
        expectStore(o, expectedStore(before, handler, event.concerned), before);
    }
};

TEST_F(MenuEventReentrancyTest, EventsInsideWindowProcLeaveTheEventRecorded) {
    for (const MenuEvent& event : kMenuEvents) {
        for (Handler handler : kHandlers) {
            SCOPED_TRACE(std::string(event.name) + ", an event that " + handlerName(handler));
            auto object = makeObject();
            StoreInvariants store;
            const StoreView before = namedHandles(*object);
            handlerRan_ = false;
            installHandler(*object, event.condition, handler, event.concerned);
            observeReports(*object);
            send(*object, event);
            expectFinished(*object, event, handler, before, store);
        }
    }
}

// The same events while File is on the screen: the rollover is Windows' own (the first item
// highlighted by a key), the others reach WindowProc from a step of the display. The display
// must end by itself or by the handler, report nothing, and leave File closed.
TEST_F(MenuEventReentrancyTest, EventsDuringADisplayLeaveItEndingNormally) {
    for (const MenuEvent& event : kMenuEvents) {
        for (Handler handler : kHandlers) {
            SCOPED_TRACE(std::string(event.name) + " during a display, an event that " + handlerName(handler));
            auto object = makeObject();
            StoreInvariants store;
            const StoreView before = namedHandles(*object);
            handlerRan_ = false;
            installHandler(*object, event.condition, handler, event.concerned);
            observeReports(*object);
            HostedObject& o = *object;
            std::vector<MenuDriver::Step> steps;
            if (std::string_view(event.condition) == kOnItemRollover) {
                steps = {press(VK_DOWN), idle(), idle(), press(VK_ESCAPE), [] { EndMenu(); }};
            } else {
                steps = {idle(), [&] { send(o, event); }, idle(), press(VK_ESCAPE), [] { EndMenu(); }};
            }
            {
                MenuDriver driver(std::move(steps));
                o.act("Display Popup Menu", "File", 200, 200, 0, 0, 0, 0, 0, 0, 0, 0, 0);
                EXPECT_FALSE(driver.watchdogFired()) << "the display did not end";
            }
            host.pumpFor(50);
            expectFinished(o, event, handler, before, store);
        }
    }
}

// --- The host's own processing while a bar leaves the window ----------------------------------

// SetMenu, with which Delete All Menus in mode 0 and the object's end take an owned bar off the
// window, sends the window its messages, and the host may run actions while it processes them. The
// walk over the owned menus must survive an action that creates a menu (which then goes too, or
// stays when it was made during Delete All Menus) and one that deletes a menu listed after the bar
// (which is destroyed once).
class HostProcessingReentrancyTest : public HostTest {
  protected:
    void TearDown() override {
        host.setOwnProcessing({});
        SetMenu(host.window(), nullptr);
        host.pump();
        HostTest::TearDown();
    }

    // Runs `action` once, the first time the window's frame changes with no bar on it.
    void whenTheBarLeaves(std::function<void()> action) {
        host.setOwnProcessing([this, action](UINT message, WPARAM, LPARAM) {
            if (message == WM_WINDOWPOSCHANGED && !GetMenu(host.window())) {
                host.setOwnProcessing({});
                action();
            }
        });
    }

    // How often each of the handles was destroyed.
    std::map<HMENU, int> destructions(const std::vector<HMENU>& handles) const {
        std::map<HMENU, int> counted;
        for (HMENU handle : handles) {
            counted[handle] = 0;
        }
        for (const host::CallRecord& call : spy.calls("DestroyMenu")) {
            if (const auto it = counted.find(call.argAs<HMENU>(0)); it != counted.end() && call.result) {
                ++it->second;
            }
        }
        return counted;
    }
};

TEST_F(HostProcessingReentrancyTest, ActionsRunWhileTheBarLeavesTheWindow) {
    enum class When { DeleteAllMenus, ObjectEnd };
    enum class Does { CreatesAMenu, DeletesALaterMenu };
    for (When when : {When::DeleteAllMenus, When::ObjectEnd}) {
        for (Does does : {Does::CreatesAMenu, Does::DeletesALaterMenu}) {
            SCOPED_TRACE(std::string(when == When::DeleteAllMenus ? "Delete All Menus, " : "the object's end, ") +
                         (does == Does::CreatesAMenu ? "an action creates a menu" : "an action deletes a menu"));
            spy.clear();
            auto object = std::make_unique<HostedObject>(host);
            HostedObject& o = *object;
            // The bar first, so that the menus listed after it are still to be destroyed.
            o.act("Create Menu Bar", "Bar");
            o.act("Add Item", 40, "Forty", "Bar", "", -1, 1, "");
            o.act("Assign Menu Bar", "Bar", 0);
            for (const char* name : {"File", "Other", "Third"}) {
                o.act("Create Popup Menu", name);
                o.act("Add Item", 10, "Ten", name, "", -1, 1, "");
            }
            whenTheBarLeaves([&o, does] {
                if (does == Does::CreatesAMenu) {
                    o.act("Create Popup Menu", "New");
                    o.act("Add Item", 50, "Fifty", "New", "", -1, 1, "");
                } else {
                    o.act("Delete Menu", "Other", 0);
                }
            });
            if (when == When::DeleteAllMenus) {
                o.act("Delete All Menus", 0);
                EXPECT_THAT(reportedErrors(o), ::testing::IsEmpty());
                // A menu made meanwhile was made after the deletion began: it stays stored.
                EXPECT_EQ(o.exprInt("TotalStoredMenus"), does == Does::CreatesAMenu ? 1 : 0);
            }
            o.destroy();
            object.reset();

            std::vector<HMENU> made;
            for (const char* function : {"CreateMenu", "CreatePopupMenu"}) {
                for (const host::CallRecord& call : spy.calls(function)) {
                    made.push_back(reinterpret_cast<HMENU>(static_cast<uintptr_t>(call.result)));
                }
            }
            ASSERT_EQ(made.size(), does == Does::CreatesAMenu ? 5u : 4u);
            for (const auto& [handle, count] : destructions(made)) {
                EXPECT_FALSE(IsMenu(handle)) << handle << " outlived the object";
                EXPECT_EQ(count, 1) << handle << " was destroyed " << count << " times";
            }
        }
    }
}

}  // namespace
}  // namespace tarnwick::test
