// Items that look after themselves (Tarnwick with extras): checks that toggle and radio groups whose
// mark moves when the user chooses an item, before the choice's events run, through keys,
// mnemonics, clicks and shortcuts, in popups and in the menu bar; Set Item Behaviour and Set Item
// Role; the Edit roles on the host's two text fields, with text typed through SendInput and the
// clipboard read back, and their items enabled from what the focused field can do as they open.
#include "expected_vocabulary.h"
#include "support/keyboard.h"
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

// Positions in the comments.
const char* const kViewOutline =
    "&Word Wrap | 20 | Ctrl+W | toggles checked\n"  // 0
    "-\n"                                           // 1
    "&Normal | 31 | | radio checked group\n"        // 2
    "&Outline | 32 | | radio group\n"               // 3
    "&Plain | 33 | | checked\n"                     // 4: no behaviour, inside the first group's run
    "W&eb | 34 | | radio group\n"                   // 5
    "-\n"                                           // 6
    "&Draft | 35 | | radio checked group\n"         // 7
    "&Final | 36 | | radio group\n"                 // 8
    "&Tools\n"                                      // 9
    "    &Ruler | 40 | | toggles\n";

class SelfItemsTest : public HostTest {
  protected:
    void SetUp() override {
        HostTest::SetUp();
        spy.clear();
        obj.act("Build Menu from Outline", "View", 0, kViewOutline);
        view = builtRoot(spy);
        obj.onTrigger(kOnPopupItemSelected, {-1, ""}, [this](host::HostedObject& o) { seen.push_back(checked(o)); });
    }

    // The identifiers of View's checked items, in order: what Item is Checked answers.
    std::string checked(host::HostedObject& o) {
        std::string ids;
        for (int id : {20, 31, 32, 33, 34, 35, 36, 40}) {
            if (o.cond("Item is Checked", id, 0, "View", "")) {
                ids += (ids.empty() ? "" : " ") + std::to_string(id);
            }
        }
        return ids;
    }

    void chooseByMessage(HMENU menu, int position) {
        host.forwardToWindowProc(WM_MENUCOMMAND, static_cast<WPARAM>(position), reinterpret_cast<LPARAM>(menu));
    }

    void showDriven(const char* menu, std::vector<MenuDriver::Step> steps) {
        {
            MenuDriver driver(std::move(steps));
            obj.act("Display Popup Menu", menu, 600, 300, 0, 0, 0, 0, 0, 0, 0, 0, 0);
            EXPECT_FALSE(driver.watchdogFired()) << "the menu was still open; the watchdog closed it";
        }
        host.pumpFor(60);
    }

    host::HostedObject obj;
    HMENU view = nullptr;
    std::vector<std::string> seen;  // what the choices' events saw checked
};

// Each row chooses one item of View in turn; its event and the menu after it show the new state.
TEST_F(SelfItemsTest, TheChoiceChangesTheItemBeforeItsEventsRun) {
    struct Row {
        const char* what;
        int position;
        const char* checkedAfter;
    };
    const Row rows[] = {
        {"Word Wrap toggles off", 0, "31 33 35"},
        {"the mark moves to Outline", 3, "32 33 35"},
        {"to Web, over Plain, whose check stays", 5, "33 34 35"},
        {"the second group's mark moves alone", 8, "33 34 36"},
        {"Word Wrap toggles on", 0, "20 33 34 36"},
        {"an item without a behaviour changes nothing", 4, "20 33 34 36"},
        {"a mark chosen again stays", 5, "20 33 34 36"},
        {"back to Normal", 2, "20 31 33 36"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        seen.clear();
        chooseByMessage(view, row.position);
        EXPECT_THAT(seen, ElementsAre(row.checkedAfter)) << "what the event saw";
        EXPECT_EQ(checked(obj), row.checkedAfter);
    }
    EXPECT_EQ(itemAt(view, 5).type, static_cast<UINT>(MFT_RADIOCHECK)) << "a moved mark is drawn as a radio mark";
    EXPECT_THAT(reportedErrors(obj), IsEmpty());
}

// Windows reports no choice of these; a message that names one anyway changes nothing.
TEST_F(SelfItemsTest, WhatNoUserCanChooseChangesNothing) {
    obj.act("Set Enabled", 32, 0, 0, "View", "");
    EnableMenuItem(view, 20, MF_BYCOMMAND | MF_GRAYED);  // one of Windows' two disabled bits alone
    struct Row {
        const char* what;
        HMENU menu;
        int position;
    };
    const Row rows[] = {
        {"a disabled item", view, 3},
        {"an item with one disabled bit", view, 0},
        {"a separator", view, 1},
        {"an item that opens a submenu", view, 9},
        {"a position past the end", view, 99},
        {"no menu", nullptr, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        chooseByMessage(row.menu, row.position);
        EXPECT_EQ(checked(obj), "20 31 33 35");
    }
}

TEST_F(SelfItemsTest, KeysMnemonicsAndClicksInAPopupAndItsSubmenu) {
    struct Row {
        const char* what;
        std::vector<MenuDriver::Step> steps;
        const char* checkedAfter;
    };
    const auto typeCharacter = [](char c) {
        return [c] { PostMessageA(testHost().window(), WM_CHAR, static_cast<WPARAM>(c), 0); };
    };
    Row rows[] = {
        {"Down and Enter", {press(VK_DOWN), press(VK_RETURN)}, "31 33 35"},
        {"a mnemonic", {typeCharacter('o')}, "32 33 35"},
        {"a click", {idle(), clickOn(view, 8)}, "32 33 36"},
        {"in a submenu", {typeCharacter('t'), idle(), press(VK_RETURN)}, "32 33 36 40"},
    };
    for (Row& row : rows) {
        SCOPED_TRACE(row.what);
        seen.clear();
        showDriven("View", std::move(row.steps));
        EXPECT_THAT(seen, ElementsAre(row.checkedAfter)) << "what the event saw";
    }
    runXdotool("mousemove 5 5");
    EXPECT_THAT(reportedErrors(obj), IsEmpty());
}

TEST_F(SelfItemsTest, AShortcutChoosesAsTheUserDoes) {
    obj.act("Enable Shortcuts", "View", 1);
    SetForegroundWindow(host.window());
    SetFocus(host.window());
    typeChord('W', kHeldCtrl);
    host.pumpFor(60);
    EXPECT_THAT(seen, ElementsAre("31 33 35"));
    obj.act("Enable Shortcuts", "View", 0);
}

// The bar's choices come as WM_COMMAND with the identifier alone: the item is the one Windows finds
// by it in the bar the window shows.
TEST_F(SelfItemsTest, AChoiceInTheMenuBarByKeysAndByItsShortcut) {
    obj.act("Build Menu from Outline", "Bar", 1,
            "&View\n    &Word Wrap | 20 | Ctrl+W | toggles\n    &Normal | 31 | | radio checked group\n"
            "    &Web | 32 | | radio group\n");
    obj.act("Assign Menu Bar", "Bar", 0);
    std::vector<std::string> barSeen;
    obj.onTrigger(kOnMenuBarItemSelected, {-1}, [&barSeen](host::HostedObject& o) {
        std::string ids;
        for (int id : {20, 31, 32}) {
            ids += o.cond("Item is Checked", id, 0, "Bar", "") ? std::to_string(id) + " " : "";
        }
        barSeen.push_back(ids);
    });
    {
        MenuDriver driver({idle(), press(VK_DOWN), press(VK_DOWN), press(VK_RETURN)});
        PostMessageA(host.window(), WM_SYSCOMMAND, SC_KEYMENU, 'v');
        host.pumpFor(1000);
        EXPECT_FALSE(driver.watchdogFired());
    }
    obj.act("Enable Shortcuts", "Bar", 1);
    SetForegroundWindow(host.window());
    SetFocus(host.window());
    typeChord('W', kHeldCtrl);
    host.pumpFor(60);
    EXPECT_THAT(barSeen, ElementsAre("32 ", "20 32 "));
    obj.act("Enable Shortcuts", "Bar", 0);
    obj.act("Remove Menu Bar", 2);
    EXPECT_THAT(reportedErrors(obj), IsEmpty());
}

// A group made with the classic actions: the mark moves, and the chosen item is drawn as a radio item.
TEST_F(SelfItemsTest, SetItemBehaviourMakesAClassicGroup) {
    const HMENU menu = makePopup(obj, spy, "M");
    for (int id : {1, 2, 3}) {
        obj.act("Add Item", id, "Size " + std::to_string(id), "M", "", -1, 1, "");
        obj.act("Set Item Behaviour", "M", "", id, 0, 2);
    }
    obj.act("Set Radio Check", 1, 1, 3, 0, "M", "");
    chooseByMessage(menu, 2);
    EXPECT_EQ(itemAt(menu, 0).state & MFS_CHECKED, 0u);
    EXPECT_EQ(itemAt(menu, 2).state & MFS_CHECKED, static_cast<UINT>(MFS_CHECKED));
    EXPECT_EQ(itemAt(menu, 2).type, static_cast<UINT>(MFT_RADIOCHECK));
    EXPECT_EQ(obj.exprText("MenuOutline$", "M", ""),
              "Size 1 | 1 | | radio group\nSize 2 | 2 | | group\nSize 3 | 3 | | radio checked group\n");
    EXPECT_THAT(reportedErrors(obj), IsEmpty());
}

uintptr_t dataOf(HMENU menu, UINT id) {
    MENUITEMINFOA info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_DATA;
    GetMenuItemInfoA(menu, id, FALSE, &info);
    return info.dwItemData;
}

// Each row makes M: a | 1, then S | 2 opening Sub with b | 3, and runs its actions.
TEST_F(SelfItemsTest, SetItemBehaviourAndSetItemRoleFormsAndErrors) {
    struct Act {
        const char* action;
        const char* menu;
        const char* submenu;
        int item;
        int method;
        int value;
    };
    struct Row {
        const char* what;
        std::vector<Act> acts;
        std::vector<int32_t> errors;
        const char* written;
    };
    const char* const plain = "a | 1\nS | 2 | | name=Sub\n    b | 3\n";
    const Row rows[] = {
        {"by identifier",
         {{"Set Item Behaviour", "M", "", 1, 0, 1}},
         {},
         "a | 1 | | toggles\nS | 2 | | name=Sub\n    b | 3\n"},
        {"by position",
         {{"Set Item Behaviour", "M", "", 0, 1, 2}},
         {},
         "a | 1 | | group\nS | 2 | | name=Sub\n    b | 3\n"},
        {"in a named submenu by position",
         {{"Set Item Role", "M", "Sub", 0, 1, 4}},
         {},
         "a | 1\nS | 2 | | name=Sub\n    b | 3 | | role=paste\n"},
        {"by identifier, found in a submenu",
         {{"Set Item Role", "M", "", 3, 0, 6}},
         {},
         "a | 1\nS | 2 | | name=Sub\n    b | 3 | | role=selectall\n"},
        {"the other trait stays",
         {{"Set Item Behaviour", "M", "", 1, 0, 1}, {"Set Item Role", "M", "", 1, 0, 2}},
         {},
         "a | 1 | | toggles role=cut\nS | 2 | | name=Sub\n    b | 3\n"},
        {"0 takes each away", {{"Set Item Role", "M", "", 1, 0, 2}, {"Set Item Role", "M", "", 1, 0, 0}}, {}, plain},
        {"a behaviour past the last", {{"Set Item Behaviour", "M", "", 1, 0, 3}}, {ERROR_INVALID_PARAMETER}, plain},
        {"a negative behaviour", {{"Set Item Behaviour", "M", "", 1, 0, -1}}, {ERROR_INVALID_PARAMETER}, plain},
        {"a role past the last", {{"Set Item Role", "M", "", 1, 0, 7}}, {ERROR_INVALID_PARAMETER}, plain},
        {"an identifier the menu lacks",
         {{"Set Item Behaviour", "M", "", 99, 0, 1}},
         {ERROR_MENU_ITEM_NOT_FOUND},
         plain},
        {"a position past the end", {{"Set Item Role", "M", "", 5, 1, 1}}, {ERROR_MENU_ITEM_NOT_FOUND}, plain},
        {"a menu that is not stored", {{"Set Item Behaviour", "Nope", "", 1, 0, 1}}, {ERROR_FILE_NOT_FOUND}, plain},
        {"a submenu that is not stored", {{"Set Item Role", "M", "Nope", 1, 0, 1}}, {ERROR_FILE_NOT_FOUND}, plain},
        {"stays open, in a named submenu",
         {{"Set Item Stays Open", "M", "Sub", 3, 0, 1}},
         {},
         "a | 1\nS | 2 | | name=Sub\n    b | 3 | | stays-open\n"},
        {"stays open beside a behaviour and a role",
         {{"Set Item Behaviour", "M", "", 1, 0, 1},
          {"Set Item Stays Open", "M", "", 0, 1, 1},
          {"Set Item Role", "M", "", 1, 0, 3}},
         {},
         "a | 1 | | toggles role=copy stays-open\nS | 2 | | name=Sub\n    b | 3\n"},
        {"0 makes it close its menu again",
         {{"Set Item Stays Open", "M", "", 1, 0, 1}, {"Set Item Stays Open", "M", "", 1, 0, 0}},
         {},
         plain},
        {"stays open past 1", {{"Set Item Stays Open", "M", "", 1, 0, 2}}, {ERROR_INVALID_PARAMETER}, plain},
        {"stays open negative", {{"Set Item Stays Open", "M", "", 1, 0, -1}}, {ERROR_INVALID_PARAMETER}, plain},
        {"stays open, an identifier the menu lacks",
         {{"Set Item Stays Open", "M", "", 99, 0, 1}},
         {ERROR_MENU_ITEM_NOT_FOUND},
         plain},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        spy.clear();
        obj.act("Build Menu from Outline", "M", 0, plain);
        const HMENU root = builtRoot(spy);
        obj.clearTriggers();
        spy.clear();
        for (const Act& act : row.acts) {
            obj.act(act.action, act.menu, act.submenu, act.item, act.method, act.value);
        }
        EXPECT_THAT(reportedErrors(obj), ::testing::ElementsAreArray(row.errors));
        EXPECT_EQ(obj.exprText("MenuOutline$", "M", ""), row.written);
        EXPECT_EQ(spy.count("DrawMenuBar"), 0u) << "nothing shows the traits";
        if (row.written == plain) {
            EXPECT_EQ(dataOf(root, 1), 0u) << "an item with no traits has no data";
        }
        obj.act("Delete Menu", "M", 0);
    }
}

// An item whose data is the application's own (an owner-drawn item's, say) is never read as
// traits nor written over.
TEST_F(SelfItemsTest, AnItemWithTheApplicationsOwnDataIsLeftAlone) {
    MENUITEMINFOA info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_DATA;
    info.dwItemData = 0x00402010;
    ASSERT_TRUE(SetMenuItemInfoA(view, 20, FALSE, &info));
    chooseByMessage(view, 0);
    EXPECT_EQ(checked(obj), "20 31 33 35") << "no toggle";
    obj.act("Set Item Behaviour", "View", "", 20, 0, 1);
    obj.act("Set Item Role", "View", "", 20, 0, 3);
    obj.act("Set Item Stays Open", "View", "", 20, 0, 1);
    EXPECT_THAT(reportedErrors(obj), ElementsAre(ERROR_ACCESS_DENIED, ERROR_ACCESS_DENIED, ERROR_ACCESS_DENIED));
    EXPECT_EQ(dataOf(view, 20), 0x00402010u);
    EXPECT_EQ(itemAt(view, 0).text, "&Word Wrap\tCtrl+W");
    const std::string written = obj.exprText("MenuOutline$", "View", "");
    EXPECT_EQ(written.substr(0, written.find('\n')), "&Word Wrap | 20 | Ctrl+W | checked") << "no traits written";
}

// The calls an item makes by itself are the object's own, which no action of the application's
// asked for: one that fails leaves the item as it was, reports nothing, and leaves the thread error
// value as the host had it. The choice's events run as for any choice.
TEST_F(SelfItemsTest, AFailingCallOfAChosenItemChangesNothingAndReportsNothing) {
    struct Row {
        const char* call;
        uint32_t returns;
        int position;
    };
    const Row rows[] = {
        {"GetMenuItemInfoA", 0, 0},
        {"CheckMenuItem", 0xFFFFFFFF, 0},
        {"CheckMenuRadioItem", 0, 3},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.call);
        seen.clear();
        spy.failCall(row.call, 1, row.returns, 0x20000123);
        SetLastError(0xDEADBEEF);
        chooseByMessage(view, row.position);
        EXPECT_EQ(GetLastError(), 0xDEADBEEFu);
        EXPECT_EQ(spy.pendingFailures(), 0u) << "the call was made";
        EXPECT_THAT(seen, ElementsAre("20 31 33 35"));
    }
    EXPECT_THAT(reportedErrors(obj), IsEmpty());
}

// The host's two text fields, the Edit popup with every role, and what the choices' events saw.
class EditRolesTest : public HostTest {
  protected:
    void SetUp() override {
        HostTest::SetUp();
        first = host.textField(1);
        second = host.textField(2);
        SetWindowTextA(first, "");
        SetWindowTextA(second, "");
        SendMessageA(first, EM_EMPTYUNDOBUFFER, 0, 0);
        SendMessageA(second, EM_EMPTYUNDOBUFFER, 0, 0);
        emptyClipboard(host.window());
        SetForegroundWindow(host.window());
        focus(first);
        spy.clear();
        obj.act("Build Menu from Outline", "Edit", 0,
                "&Undo | 1 | | role=undo\nCu&t | 2 | | role=cut\n&Copy | 3 | | role=copy\n"
                "&Paste | 4 | Ctrl+Shift+V | role=paste\n&Delete | 5 | | role=delete\nSelect &All | 6 | | "
                "role=selectall\n");
        edit = builtRoot(spy);
        obj.onTrigger(kOnPopupItemSelected, {-1, "Edit"}, [this](host::HostedObject&) {
            seen.push_back(windowText(first) + "|" + windowText(second) + "|" + clipboardText(host.window()));
        });
    }
    void TearDown() override {
        host.removeTextFields();
        emptyClipboard(host.window());
        HostTest::TearDown();
    }

    void focus(HWND window) {
        SetFocus(window);
        host.pump();
    }

    // The roles whose items are enabled: "undo cut copy paste delete selectall".
    std::string enabledRoles() {
        const char* const names[] = {"undo", "cut", "copy", "paste", "delete", "selectall"};
        std::string roles;
        for (int id = 1; id <= 6; ++id) {
            if (obj.cond("Item is Enabled", id, 0, "Edit", "")) {
                roles += std::string(roles.empty() ? "" : " ") + names[id - 1];
            }
        }
        return roles;
    }

    // Shows Edit, types the item's mnemonic and lets the choice arrive.
    void choose(char mnemonic) {
        {
            MenuDriver driver(
                {[mnemonic] { PostMessageA(testHost().window(), WM_CHAR, static_cast<WPARAM>(mnemonic), 0); }});
            obj.act("Display Popup Menu", "Edit", 600, 300, 0, 0, 0, 0, 0, 0, 0, 0, 0);
            EXPECT_FALSE(driver.watchdogFired()) << "the menu was still open; the watchdog closed it";
        }
        host.pump();
    }

    host::HostedObject obj;
    HWND first = nullptr;
    HWND second = nullptr;
    HMENU edit = nullptr;
    std::vector<std::string> seen;  // first field | second field | clipboard, in each choice's event
};

// Each row's choice is made on the screen with its mnemonic, in the field that has the focus; the
// event after it sees the command done.
TEST_F(EditRolesTest, EachRoleWorksOnTheFocusedFieldBeforeTheEventsRun) {
    typeText("Hello world");
    host.pumpFor(100);
    ASSERT_EQ(windowText(first), "Hello world");
    struct Row {
        const char* what;
        HWND focused;
        char mnemonic;
        const char* after;  // first | second | clipboard
    };
    const Row rows[] = {
        {"Select All, then Copy", first, 'a', "Hello world||"},
        {"Copy", first, 'c', "Hello world||Hello world"},
        {"Paste into the other field", second, 'p', "Hello world|Hello world|Hello world"},
        {"Select All there", second, 'a', "Hello world|Hello world|Hello world"},
        {"Delete", second, 'd', "Hello world||Hello world"},
        {"Undo", second, 'u', "Hello world|Hello world|Hello world"},
        {"Select All and Cut", second, 'a', "Hello world|Hello world|Hello world"},
        {"Cut", second, 't', "Hello world||Hello world"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        focus(row.focused);
        seen.clear();
        choose(row.mnemonic);
        EXPECT_THAT(seen, ElementsAre(row.after));
    }
    DWORD start = 0;
    DWORD end = 0;
    SendMessageA(first, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(end - start, 11u) << "Select All selected the first field's text";
    EXPECT_THAT(reportedErrors(obj), IsEmpty());
}

// The shortcut of an item with a role, which is no editing key, chooses it in the focused field.
TEST_F(EditRolesTest, AShortcutOfARoleWorksInTheFocusedField) {
    SetWindowTextA(second, "pasted");
    SendMessageA(second, EM_SETSEL, 0, -1);
    SendMessageA(second, WM_COPY, 0, 0);
    obj.act("Enable Shortcuts", "Edit", 1);
    focus(first);
    typeText("x");
    host.pumpFor(60);
    typeChord('V', kHeldCtrl | kHeldShift);
    host.pumpFor(60);
    EXPECT_EQ(windowText(first), "xpasted");
    EXPECT_THAT(seen, ElementsAre("xpasted|pasted|pasted"));
    obj.act("Enable Shortcuts", "Edit", 0);
}

// Each row leaves the fields and the clipboard as it says, then Edit is shown and closed: its
// items are enabled from what the focused field can do.
TEST_F(EditRolesTest, AsTheMenuOpensEachRoleIsEnabledFromWhatTheFieldCanDo) {
    struct Row {
        const char* what;
        std::function<void()> make;
        const char* enabled;
    };
    const Row rows[] = {
        {"no text field has the focus", [this] { focus(host.window()); }, ""},
        {"an empty field, an empty clipboard", [this] { focus(first); }, ""},
        {"typed text, nothing selected, text on the clipboard",
         [this] {
             typeText("abc");
             host.pumpFor(60);
             SetWindowTextA(second, "clip");
             SendMessageA(second, EM_SETSEL, 0, -1);
             SendMessageA(second, WM_COPY, 0, 0);
         },
         "undo paste selectall"},
        {"a selection", [this] { SendMessageA(first, EM_SETSEL, 0, 2); }, "undo cut copy paste delete selectall"},
        {"a read-only field with a selection",
         [this] {
             SendMessageA(first, EM_SETREADONLY, TRUE, 0);
             SendMessageA(first, EM_SETSEL, 0, 2);
         },
         "copy selectall"},
        {"a password field with a selection",
         [this] {
             SendMessageA(first, EM_SETREADONLY, FALSE, 0);
             SendMessageA(first, EM_SETPASSWORDCHAR, '*', 0);
             SendMessageA(first, EM_SETSEL, 0, 2);
         },
         "undo paste delete selectall"},
        {"a focused window that is no edit control",
         [this] {
             HWND button = CreateWindowExA(0, "BUTTON", "b", WS_CHILD | WS_VISIBLE, 320, 8, 40, 24, host.window(),
                                           nullptr, GetModuleHandleA(nullptr), nullptr);
             focus(button);
         },
         ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        row.make();
        {
            MenuDriver driver({idle(), press(VK_ESCAPE)});
            obj.act("Display Popup Menu", "Edit", 600, 300, 0, 0, 0, 0, 0, 0, 0, 0, 0);
        }
        EXPECT_EQ(enabledRoles(), row.enabled);
    }
    EXPECT_THAT(reportedErrors(obj), IsEmpty());
}

// An item of the bar itself, which no WM_INITMENUPOPUP names, gets its state as the bar's menu loop
// starts (WM_INITMENU), here as the user opens the bar with Alt.
TEST_F(EditRolesTest, AnItemOfTheMenuBarItselfIsMadeFreshAsTheBarsLoopStarts) {
    obj.act("Build Menu from Outline", "Bar", 1, "&Paste | 7 | | role=paste\n&More\n    x | 8\n");
    obj.act("Assign Menu Bar", "Bar", 0);
    typeText("abc");
    host.pumpFor(60);
    {
        MenuDriver driver({idle(), press(VK_ESCAPE), press(VK_ESCAPE)});
        PostMessageA(host.window(), WM_SYSCOMMAND, SC_KEYMENU, 0);
        host.pumpFor(600);
        EXPECT_FALSE(driver.watchdogFired());
    }
    EXPECT_FALSE(obj.cond("Item is Enabled", 7, 0, "Bar", "")) << "nothing on the clipboard";
    obj.act("Remove Menu Bar", 2);
}

// The roles' states are made after the menu's "On Menu Opening", whatever it set.
TEST_F(EditRolesTest, TheOpeningsEventRunsBeforeTheRolesStates) {
    host::HostedObject::keepOnlyTriggersBelow(std::nullopt);
    obj.onTrigger("On Menu Opening", {"Edit", ""}, [](host::HostedObject& o) {
        o.act("Set Enabled", 6, 0, 0, "Edit", "");
        o.act("Set Enabled", 2, 0, 1, "Edit", "");
    });
    typeText("abc");
    host.pumpFor(60);
    host.forwardToWindowProc(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(edit), 0);
    EXPECT_EQ(enabledRoles(), "undo selectall");
    host::HostedObject::keepOnlyTriggersBelow(kFixedConditionCount);
}

TEST_F(EditRolesTest, AFailingCallOfARoleChangesNothingAndReportsNothing) {
    typeText("abc");
    host.pumpFor(60);
    SendMessageA(first, EM_SETSEL, 0, -1);
    struct Row {
        const char* call;
        uint32_t returns;
        const char* enabled;  // after the opening
        const char* seen;     // by the event of a choice of Cut
    };
    const Row rows[] = {
        {"GetFocus", 0, "", "abc||"},
        {"SendMessageA", 0, "", "abc||"},
        {"EnableMenuItem", 0xFFFFFFFF, "cut copy delete selectall", "||abc"},  // a choice makes no such call
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.call);
        obj.act("Set Enabled", 1, 0, 0, "Edit", "");  // Undo grayed: what the failing opening leaves
        for (int id = 2; id <= 6; ++id) {
            obj.act("Set Enabled", id, 0, 1, "Edit", "");
        }
        obj.act("Set Enabled", 4, 0, 0, "Edit", "");
        spy.failCall(row.call, 1, row.returns, 0x20000123);
        SetLastError(0xDEADBEEF);
        host.forwardToWindowProc(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(edit), 0);
        EXPECT_EQ(GetLastError(), 0xDEADBEEFu);
        EXPECT_EQ(enabledRoles(), row.enabled);
        seen.clear();
        spy.failCall(row.call, 1, row.returns, 0x20000123);
        host.forwardToWindowProc(WM_MENUCOMMAND, 1, reinterpret_cast<LPARAM>(edit));  // Cut
        EXPECT_THAT(seen, ElementsAre(row.seen));
        spy.clearFailures();
    }
    EXPECT_THAT(reportedErrors(obj), IsEmpty());
}

// A choice that names an item whose command the field cannot carry out now (its state is the one
// its last opening made) sends nothing: a password's text is never copied, a read-only field keeps
// its text. The events run as for any choice.
TEST_F(EditRolesTest, ACommandTheFieldCannotCarryOutIsNotSent) {
    SetWindowTextA(first, "secret");
    SendMessageA(first, EM_SETPASSWORDCHAR, '*', 0);
    SendMessageA(first, EM_SETSEL, 0, -1);
    host.forwardToWindowProc(WM_MENUCOMMAND, 2, reinterpret_cast<LPARAM>(edit));  // Copy
    host.forwardToWindowProc(WM_MENUCOMMAND, 1, reinterpret_cast<LPARAM>(edit));  // Cut
    SetWindowTextA(second, "kept");
    SendMessageA(second, EM_SETREADONLY, TRUE, 0);
    SendMessageA(second, EM_SETSEL, 0, -1);
    focus(second);
    host.forwardToWindowProc(WM_MENUCOMMAND, 1, reinterpret_cast<LPARAM>(edit));  // Cut
    focus(host.window());
    host.forwardToWindowProc(WM_MENUCOMMAND, 3, reinterpret_cast<LPARAM>(edit));  // Paste
    EXPECT_THAT(seen, ElementsAre("secret||", "secret||", "secret|kept|", "secret|kept|"));
}

}  // namespace
}  // namespace tarnwick::test
