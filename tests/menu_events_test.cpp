// WindowProc's routing of the five menu messages for the event target, the last-event fields it
// writes, the event conditions and the expressions that read those fields. Messages are passed
// straight to WindowProc, as the host forwards them: Wine never sends WM_MENURBUTTONUP, and the
// edge cases need values no real menu produces.
#include "support/menu_checks.h"
#include "support/test_host.h"

#include <windows.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace tarnwick::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr const char* kOnPopupItemSelected = "On Popup Item Selected";
constexpr int kOnPopupCanceled = 2;  // no editor menu offers it: only its index names it
constexpr const char* kOnItemRightClicked = "On Item Right-Clicked";
constexpr const char* kOnMenuBarItemSelected = "On Menu Bar Item Selected";
constexpr const char* kOnWindowMenuItemSelected = "On Window Menu Item Selected";
constexpr const char* kOnItemRollover = "On Item Rollover";

// The integer last-event fields in the object's record.
constexpr size_t kLastPopupItemAt = 204;
constexpr size_t kLastMenuBarItemAt = 208;
constexpr size_t kLastWindowMenuItemAt = 212;
constexpr size_t kLastPopupRightClickAt = 216;
constexpr size_t kLastRolloverItemAt = 224;

// Every field as the expressions give it.
struct LastEvents {
    std::string popupMenu;
    int32_t popupItem;
    int32_t menuBarItem;
    int32_t windowMenuItem;
    int32_t rightClickItem;
    std::string rightClickMenu;
    int32_t rolloverItem;
    std::string rolloverMenu;

    bool operator==(const LastEvents&) const = default;
};

std::ostream& operator<<(std::ostream& out, const LastEvents& e) {
    return out << "{popup " << e.popupItem << " \"" << e.popupMenu << "\", bar " << e.menuBarItem << ", window "
               << e.windowMenuItem << ", right click " << e.rightClickItem << " \"" << e.rightClickMenu
               << "\", rollover " << e.rolloverItem << " \"" << e.rolloverMenu << "\"}";
}

LastEvents lastEvents(host::HostedObject& object) {
    return {object.exprText("LastPopupMenu$"),     object.exprInt("LastPopupItem"),
            object.exprInt("LastMenuBarItem"),     object.exprInt("LastWindowMenuItem"),
            object.exprInt("LastPopupRightClick"), object.exprText("LastPopupRCMenu"),
            object.exprInt("LastRolloverItem"),    object.exprText("LastRolloverMenu")};
}

const LastEvents kNoEvents{"", 0, 0, 0, 0, "", 0, ""};

// The store every test starts with:
//   File (popup): 10 "Open", 11 "Save", 20 opening Recent; Recent: 30 "a.txt"
class MenuEventsTest : public HostTest {
  protected:
    void SetUp() override {
        HostTest::SetUp();
        file = makePopup(obj, spy, "File");
        obj.act("Add Item", 10, "Open", "File", "", -1, 1, "");
        obj.act("Add Item", 11, "Save", "File", "", -1, 1, "");
        obj.act("Add Submenu", 20, "Recent", "Recent files", "File", "", -1, 1);
        recent = lastMade(spy);
        obj.act("Add Item", 30, "a.txt", "File", "Recent", -1, 1, "");
        obj.clearTriggers();
    }

    void sendValue(UINT message, WPARAM wParam, LPARAM lParam) {
        EXPECT_EQ(host.forwardToWindowProc(message, wParam, lParam), 0u) << "message " << message;
    }
    void send(UINT message, WPARAM wParam, HMENU menu) { sendValue(message, wParam, reinterpret_cast<LPARAM>(menu)); }

    host::HostedObject obj;
    HMENU file = nullptr;
    HMENU recent = nullptr;
};

TEST_F(MenuEventsTest, NothingIsRecordedBeforeTheFirstEvent) {
    EXPECT_EQ(lastEvents(obj), kNoEvents);
    EXPECT_FALSE(obj.cond(kOnPopupItemSelected, -1, "File"));
    EXPECT_FALSE(obj.cond(kOnItemRightClicked, -1, "File"));
    EXPECT_FALSE(obj.cond(kOnItemRollover, -1, "File"));
    EXPECT_FALSE(obj.cond(kOnPopupCanceled, "File"));
}

TEST_F(MenuEventsTest, MenuBarCommandsNeedAZeroHighWord) {
    struct Case {
        const char* row;
        WPARAM wParam;
        LPARAM lParam;
        bool recorded;
        int32_t item;
    };
    // A control's notification carries the control's window; a button's BN_CLICKED has high word 0.
    const HWND button = CreateWindowExA(0, "BUTTON", "OK", WS_CHILD | BS_PUSHBUTTON, 0, 0, 40, 20, host.window(),
                                        reinterpret_cast<HMENU>(9), nullptr, nullptr);
    ASSERT_NE(button, nullptr);
    const std::vector<Case> cases = {
        {"menu command", 5, 0, true, 5},
        {"a button's click", MAKEWPARAM(6, BN_CLICKED), reinterpret_cast<LPARAM>(button), false, 0},
        {"highest identifier", 0xFFFF, 0, true, 65535},
        {"accelerator: high word 1", MAKEWPARAM(5, 1), 0, false, 0},
        {"control notification", MAKEWPARAM(7, BN_CLICKED + 0x300), 0x1234, false, 0},
    };
    for (const Case& c : cases) {
        host::HostedObject fresh;
        sendValue(WM_COMMAND, c.wParam, c.lParam);
        EXPECT_EQ(fresh.exprInt("LastMenuBarItem"), c.item) << c.row;
        EXPECT_EQ(fresh.triggeredConditions(),
                  c.recorded ? std::vector<int>{conditionIndex(kOnMenuBarItemSelected)} : std::vector<int>{})
            << c.row;
        if (c.recorded) {
            EXPECT_EQ(fresh.triggers().at(0).field<int32_t>(kLastMenuBarItemAt), c.item)
                << c.row << ": before the trigger";
        }
    }
    // The button itself tells the main window of a click, as the host forwards it.
    host::HostedObject fresh;
    SendMessageA(button, BM_CLICK, 0, 0);
    EXPECT_THAT(fresh.triggeredConditions(), IsEmpty()) << "a real button's click";
    DestroyWindow(button);
}

TEST_F(MenuEventsTest, SystemCommandsAreRecordedUnmaskedExceptThoseThatOpenTheWindowMenu) {
    struct Case {
        const char* row;
        WPARAM wParam;
        bool recorded;
    };
    const std::vector<Case> cases = {
        {"close", SC_CLOSE, true},
        {"move with Windows' own low bits", SC_MOVE + 2, true},
        {"any value at all", 5, true},
        {"mouse menu", SC_MOUSEMENU, false},
        {"mouse menu plus 3", SC_MOUSEMENU + 3, false},
        {"key menu", SC_KEYMENU, false},
        {"key menu plus 15", SC_KEYMENU + 15, false},
    };
    for (const Case& c : cases) {
        host::HostedObject fresh;
        sendValue(WM_SYSCOMMAND, c.wParam, 0);
        EXPECT_EQ(fresh.exprInt("LastWindowMenuItem"), c.recorded ? static_cast<int32_t>(c.wParam) : 0) << c.row;
        EXPECT_EQ(fresh.triggeredConditions(),
                  c.recorded ? std::vector<int>{conditionIndex(kOnWindowMenuItemSelected)} : std::vector<int>{})
            << c.row;
        if (c.recorded) {
            EXPECT_EQ(fresh.triggers().at(0).field<int32_t>(kLastWindowMenuItemAt), static_cast<int32_t>(c.wParam))
                << c.row << ": before the trigger";
        }
    }
}

TEST_F(MenuEventsTest, WindowMenuConditionComparesTheWholeCommand) {
    sendValue(WM_SYSCOMMAND, SC_MOVE + 2, 0);
    EXPECT_FALSE(obj.cond(kOnWindowMenuItemSelected, obj.exprInt("WMIDMove")));
    EXPECT_TRUE(obj.cond(kOnWindowMenuItemSelected, SC_MOVE + 2));
    EXPECT_TRUE(obj.cond(kOnWindowMenuItemSelected, -1));
}

TEST_F(MenuEventsTest, OnlyMinusOneIsAnyItemForMenuBarAndWindowMenu) {
    sendValue(WM_COMMAND, 5, 0);
    sendValue(WM_SYSCOMMAND, static_cast<WPARAM>(-2), 0);  // masked: 0xFFF0, neither of the two menu commands
    ASSERT_EQ(obj.exprInt("LastWindowMenuItem"), -2);

    EXPECT_TRUE(obj.cond(kOnMenuBarItemSelected, 5));
    EXPECT_TRUE(obj.cond(kOnMenuBarItemSelected, -1));
    EXPECT_FALSE(obj.cond(kOnMenuBarItemSelected, -7));
    EXPECT_FALSE(obj.cond(kOnMenuBarItemSelected, 6));
    EXPECT_TRUE(obj.cond(kOnWindowMenuItemSelected, -2));
    EXPECT_TRUE(obj.cond(kOnWindowMenuItemSelected, -1));
    EXPECT_FALSE(obj.cond(kOnWindowMenuItemSelected, -3));
}

TEST_F(MenuEventsTest, RolloversInStoredMenus) {
    HMENU stranger = CreatePopupMenu();  // a menu no object stores
    appendItems(stranger, {10, 11});
    struct Case {
        const char* row;
        WPARAM wParam;
        HMENU menu;
        bool recorded;
        int32_t item;
    };
    const std::vector<Case> cases = {
        {"plain item: the identifier", MAKEWPARAM(11, MF_HILITE), file, true, 11},
        {"low word zero-extended", MAKEWPARAM(0xFFFE, MF_HILITE), file, true, 65534},
        {"MF_POPUP: the low word is a position", MAKEWPARAM(1, MF_POPUP | MF_HILITE), file, true, 11},
        {"MF_POPUP on the submenu's item", MAKEWPARAM(2, MF_POPUP | MF_HILITE), file, true,
         static_cast<int32_t>(GetMenuItemID(file, 2))},
        {"MF_POPUP past the last item", MAKEWPARAM(9, MF_POPUP), file, true, -1},
        {"a named submenu is not a stored menu", MAKEWPARAM(30, MF_HILITE), recent, false, 0},
        {"the closing message carries no menu", MAKEWPARAM(0, 0xFFFF), nullptr, false, 0},
        {"a menu of no store", MAKEWPARAM(10, MF_HILITE), stranger, false, 0},
    };
    for (const Case& c : cases) {
        obj.clearTriggers();
        const int32_t before = obj.exprInt("LastRolloverItem");
        send(WM_MENUSELECT, c.wParam, c.menu);
        EXPECT_EQ(obj.triggeredConditions(),
                  c.recorded ? std::vector<int>{conditionIndex(kOnItemRollover)} : std::vector<int>{})
            << c.row;
        EXPECT_EQ(obj.exprInt("LastRolloverItem"), c.recorded ? c.item : before) << c.row;
        if (c.recorded) {
            EXPECT_EQ(obj.triggers().at(0).field<int32_t>(kLastRolloverItemAt), c.item)
                << c.row << ": before the trigger";
            EXPECT_EQ(obj.exprText("LastRolloverMenu"), "File") << c.row;
        }
    }
    DestroyMenu(stranger);
}

// Events run inside TrackPopupMenuEx, which Display Popup Menu judges by the thread error value:
// a failing action in an event must not leave its code there.
TEST_F(MenuEventsTest, EventsLeaveTheThreadErrorValueAsTheyFoundIt) {
    obj.onTrigger(kOnItemRollover, {-1, ""},
                  [](host::HostedObject& self) { self.act("Add Item", 12, "Close", "File", "", -1, 1, ""); });
    spy.failCall("InsertMenuA", 1, FALSE, ERROR_INVALID_MENU_HANDLE);
    SetLastError(0);
    send(WM_MENUSELECT, MAKEWPARAM(11, MF_HILITE), file);
    EXPECT_EQ(GetLastError(), 0u);
    EXPECT_EQ(obj.exprInt("LastError("), ERROR_INVALID_MENU_HANDLE) << "the event's action did fail";
}

// WM_MENURBUTTONUP and WM_MENUCOMMAND both carry the item's position and the menu that holds it.
TEST_F(MenuEventsTest, RightClicksAndChoicesTurnPositionsIntoIdentifiers) {
    struct Message {
        UINT message;
        const char* condition;
        size_t itemAt;
        const char* itemExpression;
        const char* menuExpression;
    };
    const std::vector<Message> messages = {
        {WM_MENURBUTTONUP, kOnItemRightClicked, kLastPopupRightClickAt, "LastPopupRightClick", "LastPopupRCMenu"},
        {WM_MENUCOMMAND, kOnPopupItemSelected, kLastPopupItemAt, "LastPopupItem", "LastPopupMenu$"},
    };
    struct Case {
        const char* row;
        WPARAM position;
        HMENU menu;
        bool recorded;
        int32_t item;
        bool onlyChosen = false;  // a right click in it is ignored: only a choice is recorded
    };
    obj.act("Add Submenu", 40, "Older", "Older files", "File", "Recent", -1, 1);
    const HMENU older = lastMade(spy);
    obj.act("Add Item", 50, "b.txt", "File", "Older", -1, 1, "");
    obj.clearTriggers();
    const std::vector<Case> cases = {
        {"second item", 1, file, true, 11},
        {"the submenu's item", 2, file, true, static_cast<int32_t>(GetMenuItemID(file, 2))},
        {"past the last item", 7, file, true, -1},
        {"back to the first", 0, file, true, 10},
        {"a named submenu's item", 0, recent, true, 30, true},
        {"a named submenu two deep", 0, older, true, 50, true},
        {"a named submenu's item that opens one", 1, recent, true, -1, true},
        {"no menu", 0, nullptr, false, 0},
    };
    for (const Message& m : messages) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(m.itemExpression) + ", " + c.row);
            obj.clearTriggers();
            const int32_t before = obj.exprInt(m.itemExpression);
            send(m.message, c.position, c.menu);
            if (!c.recorded || (c.onlyChosen && m.message != WM_MENUCOMMAND)) {
                EXPECT_THAT(obj.triggers(), IsEmpty());
                EXPECT_EQ(obj.exprInt(m.itemExpression), before);
                continue;
            }
            EXPECT_EQ(obj.triggeredConditions(), std::vector<int>{conditionIndex(m.condition)});
            EXPECT_EQ(obj.triggers().at(0).field<int32_t>(m.itemAt), c.item) << "before the trigger";
            EXPECT_EQ(obj.exprInt(m.itemExpression), c.item);
            EXPECT_EQ(obj.exprText(m.menuExpression), "File");
        }
    }
}

TEST_F(MenuEventsTest, ItemConditionsTakeAnyNegativeIdentifierAndABlankNameAsWildcards) {
    send(WM_MENUCOMMAND, 1, file);    // 11 in File
    send(WM_MENURBUTTONUP, 0, file);  // 10 in File
    send(WM_MENUSELECT, MAKEWPARAM(11, MF_HILITE), file);
    struct Case {
        const char* row;
        int32_t item;
        const char* menu;
        bool expected;
    };
    const std::vector<Case> selected = {
        {"item and menu", 11, "File", true}, {"any item", -1, "File", true},      {"-7 is any item too", -7, "", true},
        {"any menu", 11, "", true},          {"other item", 10, "File", false},   {"other menu", 11, "Recent", false},
        {"case matters", 11, "file", false}, {"no trimming", 11, "File ", false},
    };
    for (const Case& c : selected) {
        EXPECT_EQ(obj.cond(kOnPopupItemSelected, c.item, c.menu), c.expected) << c.row;
        EXPECT_EQ(obj.cond(kOnItemRollover, c.item, c.menu), c.expected) << c.row;
        // The right click was on 10, so 11 and 10 swap.
        const int32_t rightClicked = c.item == 11 ? 10 : c.item == 10 ? 11 : c.item;
        EXPECT_EQ(obj.cond(kOnItemRightClicked, rightClicked, c.menu), c.expected) << c.row;
    }
    EXPECT_TRUE(obj.cond(kOnPopupCanceled, "File"));
    EXPECT_TRUE(obj.cond(kOnPopupCanceled, ""));
    EXPECT_FALSE(obj.cond(kOnPopupCanceled, "Recent"));
}

// The window's menu bar taken twice into the store: a choice in one of its submenus is the choice
// of the first stored menu whose table holds that submenu. Only choices: the submenu's rollovers
// and right clicks stay unrecorded.
TEST_F(MenuEventsTest, AChoiceInALoadedBarsSubmenuIsTheFirstHoldersChoice) {
    const HMENU bar = CreateMenu();
    const HMENU edit = CreatePopupMenu();
    AppendMenuA(edit, MF_STRING, 61, "&Undo");
    AppendMenuA(edit, MF_STRING, 62, "&Redo");
    AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(edit), "&Edit");
    ASSERT_TRUE(SetMenu(host.window(), bar));
    obj.act("Load Menu Bar", "App");
    obj.act("Load Menu Bar", "Again");
    obj.clearTriggers();

    send(WM_MENUSELECT, MAKEWPARAM(62, MF_HILITE), edit);
    send(WM_MENURBUTTONUP, 1, edit);
    EXPECT_THAT(obj.triggeredConditions(), IsEmpty());
    send(WM_MENUCOMMAND, 1, edit);
    EXPECT_THAT(obj.triggeredConditions(), ElementsAre(conditionIndex(kOnPopupItemSelected)));
    EXPECT_EQ(obj.triggers().at(0).field<int32_t>(kLastPopupItemAt), 62) << "before the trigger";
    EXPECT_EQ(lastEvents(obj), (LastEvents{"App", 62, 0, 0, 0, "", 0, ""}));

    SetMenu(host.window(), nullptr);
    DestroyMenu(bar);
}

TEST_F(MenuEventsTest, NamesOutliveTheirStoredMenu) {
    send(WM_MENUCOMMAND, 1, file);
    send(WM_MENURBUTTONUP, 1, file);
    send(WM_MENUSELECT, MAKEWPARAM(11, MF_HILITE), file);
    obj.act("Delete Menu", "File", 0);
    obj.act("Create Popup Menu", "Edit");  // new names in the store change nothing either

    EXPECT_EQ(lastEvents(obj), (LastEvents{"File", 11, 0, 0, 11, "File", 11, "File"}));
    EXPECT_TRUE(obj.cond(kOnPopupItemSelected, 11, "File"));
    EXPECT_TRUE(obj.cond(kOnItemRightClicked, 11, "File"));
    EXPECT_TRUE(obj.cond(kOnItemRollover, 11, "File"));

    send(WM_MENUCOMMAND, 0, file);  // the handle is gone with the record
    EXPECT_EQ(obj.exprInt("LastPopupItem"), 11);
}

TEST_F(MenuEventsTest, EachEventWritesOnlyItsOwnFields) {
    sendValue(WM_COMMAND, 5, 0);
    sendValue(WM_SYSCOMMAND, SC_CLOSE, 0);
    send(WM_MENUCOMMAND, 1, file);
    send(WM_MENURBUTTONUP, 0, file);
    EXPECT_EQ(lastEvents(obj), (LastEvents{"File", 11, 5, SC_CLOSE, 10, "File", 0, ""}));
    send(WM_MENUSELECT, MAKEWPARAM(10, MF_HILITE), file);
    EXPECT_EQ(lastEvents(obj), (LastEvents{"File", 11, 5, SC_CLOSE, 10, "File", 10, "File"}));
}

// Every other message, menu messages Windows sends during tracking among them, is left alone.
TEST_F(MenuEventsTest, OtherMessagesAreIgnored) {
    for (UINT message : {WM_INITMENU, WM_INITMENUPOPUP, WM_UNINITMENUPOPUP, WM_ENTERMENULOOP, WM_EXITMENULOOP,
                         WM_MENUCHAR, WM_CONTEXTMENU, WM_NULL, WM_TIMER}) {
        send(message, 1, file);
    }
    EXPECT_THAT(obj.triggers(), IsEmpty());
    EXPECT_EQ(lastEvents(obj), kNoEvents);
}

// The application's events run inside the trigger: whatever they do to the store, WindowProc uses
// nothing it found before the trigger, and a nested event of the same kind gives the fields back.
TEST_F(MenuEventsTest, EventsInsideTheTriggerMayChangeEverything) {
    obj.onTrigger(kOnPopupItemSelected, {-1, ""}, [&](host::HostedObject& o) {
        EXPECT_EQ(o.exprInt("LastPopupItem"), 11);
        o.act("Delete Menu", "File", 0);
        for (int k = 0; k < 40; ++k) {  // enough new records to move the sequence in memory
            o.act("Create Popup Menu", "New " + std::to_string(k));
        }
        EXPECT_EQ(o.exprText("LastPopupMenu$"), "File");
    });
    bool nested = false;
    obj.onTrigger(kOnItemRollover, {11, ""}, [&](host::HostedObject& o) {
        // A nested event has fields of its own while its handlers run; the outer one's come back.
        ASSERT_FALSE(nested);
        nested = true;
        send(WM_MENUSELECT, MAKEWPARAM(10, MF_HILITE), file);
        o.act("Delete All Menus", 0);
    });
    send(WM_MENUCOMMAND, 1, file);
    EXPECT_EQ(obj.exprInt("TotalStoredMenus"), 40);
    EXPECT_EQ(obj.exprText("LastPopupMenu$"), "File");

    obj.act("Create Popup Menu", "File");
    file = lastMade(spy);
    obj.act("Add Item", 10, "Open", "File", "", -1, 1, "");
    obj.act("Add Item", 11, "Save", "File", "", -1, 1, "");
    obj.clearTriggers();
    send(WM_MENUSELECT, MAKEWPARAM(11, MF_HILITE), file);
    // The outer rollover (11) and the nested one (10); the outer one's event ended last.
    EXPECT_THAT(obj.triggeredConditions(),
                ElementsAre(conditionIndex(kOnItemRollover), conditionIndex(kOnItemRollover)));
    EXPECT_EQ(obj.triggers().at(0).field<int32_t>(kLastRolloverItemAt), 11);
    EXPECT_EQ(obj.triggers().at(1).field<int32_t>(kLastRolloverItemAt), 10);
    EXPECT_EQ(obj.exprInt("LastRolloverItem"), 11);
    EXPECT_EQ(obj.exprInt("TotalStoredMenus"), 0);
}

// WindowProc serves the most recently created object, and nothing once that one has ended, even
// while older objects live.
TEST_F(MenuEventsTest, OnlyTheMostRecentlyCreatedObjectRecordsEvents) {
    {
        host::HostedObject second;
        send(WM_MENUCOMMAND, 1, file);  // a menu of the first object's store
        send(WM_MENUSELECT, MAKEWPARAM(11, MF_HILITE), file);
        sendValue(WM_COMMAND, 5, 0);
        sendValue(WM_SYSCOMMAND, SC_CLOSE, 0);
        EXPECT_THAT(obj.triggers(), IsEmpty());
        EXPECT_EQ(lastEvents(obj), kNoEvents);
        EXPECT_THAT(second.triggeredConditions(),
                    ElementsAre(conditionIndex(kOnMenuBarItemSelected), conditionIndex(kOnWindowMenuItemSelected)));
        EXPECT_EQ(lastEvents(second), (LastEvents{"", 0, 5, SC_CLOSE, 0, "", 0, ""}));
    }
    // The event target has ended; the first object does not take its place.
    sendValue(WM_COMMAND, 6, 0);
    sendValue(WM_SYSCOMMAND, SC_MOVE, 0);
    send(WM_MENUCOMMAND, 1, file);
    send(WM_MENURBUTTONUP, 1, file);
    send(WM_MENUSELECT, MAKEWPARAM(11, MF_HILITE), file);
    EXPECT_THAT(obj.triggers(), IsEmpty());
    EXPECT_EQ(lastEvents(obj), kNoEvents);

    host::HostedObject third;
    sendValue(WM_COMMAND, 7, 0);
    EXPECT_EQ(third.exprInt("LastMenuBarItem"), 7);
}

TEST_F(MenuEventsTest, AnOlderObjectEndingLeavesTheTargetAlone) {
    auto older = std::make_unique<host::HostedObject>();
    host::HostedObject newest;
    makePopup(newest, spy, "Tools");
    const HMENU tools = lastMade(spy);
    appendItems(tools, {70});
    older->destroy();
    obj.destroy();

    send(WM_MENUCOMMAND, 0, tools);
    EXPECT_THAT(newest.triggeredConditions(), ElementsAre(conditionIndex(kOnPopupItemSelected)));
    EXPECT_EQ(newest.exprInt("LastPopupItem"), 70);
    EXPECT_EQ(newest.exprText("LastPopupMenu$"), "Tools");
}

}  // namespace
}  // namespace tarnwick::test
