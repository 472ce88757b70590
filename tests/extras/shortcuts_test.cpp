// Enable Shortcuts on Tarnwick with extras: keys typed as a user types them (SendInput) choose the
// enabled menus' items whose accelerator texts name them, with the event a click gives; what never
// matches, what is left to the window, and the life of the thread's message hook.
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

// Each value is one bit, and bit k matches entry k of the modifiers table in type(): 1 is Ctrl, 2
// is Shift, 4 is Alt. Reordering either one alone would make chords press the wrong keys.
enum Held : uint8_t { kNone = 0, kCtrl = 1, kShift = 2, kAlt = 4 };

// The key is a virtual key code. For letters and digits that is the capital ASCII character, so
// 'O' and '7' can be written directly. A chord given as {VK_F11} holds no modifier.
struct Chord {
    UINT key;
    uint8_t held = kNone;
};

// Used in the failure traces. {'O', kCtrl | kShift} reads "Ctrl+Shift+key 79"; the modifiers come
// in this fixed order, whatever order the accelerator text under test has.
std::string describe(Chord chord) {
    return std::string(chord.held & kCtrl ? "Ctrl+" : "") + (chord.held & kShift ? "Shift+" : "") +
           (chord.held & kAlt ? "Alt+" : "") + "key " + std::to_string(chord.key);
}

INPUT keyInput(UINT key, bool release) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = static_cast<WORD>(key);
    // Without KEYEVENTF_SCANCODE the virtual key decides which key is typed. The scan code is
    // filled in as well because the key messages carry it in their lParam, as they do for a real
    // key.
    input.ki.wScan = static_cast<WORD>(MapVirtualKeyA(key, MAPVK_VK_TO_VSC));
    input.ki.dwFlags = release ? KEYEVENTF_KEYUP : 0;
    return input;
}

// The modifiers down, the key down and up, the modifiers up: the keyboard's own messages.
void type(Chord chord) {
    const UINT modifiers[] = {VK_CONTROL, VK_SHIFT, VK_MENU};
    std::vector<INPUT> inputs;
    for (int k = 0; k < 3; ++k) {
        if (chord.held & (1 << k)) {
            inputs.push_back(keyInput(modifiers[k], false));
        }
    }
    inputs.push_back(keyInput(chord.key, false));
    inputs.push_back(keyInput(chord.key, true));
    // Releases run in the reverse order of the presses, so the modifiers enclose the key.
    // Ctrl+Shift+O becomes six inputs: Ctrl down, Shift down, O down, O up, Shift up, Ctrl up.
    for (int k = 2; k >= 0; --k) {
        if (chord.held & (1 << k)) {
            inputs.push_back(keyInput(modifiers[k], true));
        }
    }
    // One call inserts the whole chord, so no other input can come between its keys. SendInput
    // only queues them: the messages arrive when the thread next takes messages, so a caller must
    // pump or be in a menu loop before it checks anything.
    SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

// A child of the main window that has the keyboard focus and records the keys it is given.
class KeyListener {
  public:
    // With the default class the window records its keys. With another class, such as "EDIT", the
    // window runs that class's own procedure: it has the focus but adds nothing to keys.
    explicit KeyListener(HWND parent, const char* windowClass = kClass) {
        registerClass();
        window_ = CreateWindowExA(0, windowClass, "", WS_CHILD | WS_VISIBLE, 0, 0, 200, 40, parent, nullptr,
                                  GetModuleHandleA(nullptr), nullptr);
        SetWindowLongPtrA(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
        // SendInput goes to the foreground window's thread, and there to the window with the
        // focus. Both calls are needed: the first brings the main window to the front, the second
        // picks this child in it.
        SetForegroundWindow(GetAncestor(window_, GA_ROOT));
        SetFocus(window_);
        // The list is shared by all listeners, so a new one empties what an earlier one left.
        // Tests that build a listener for each row rely on this instead of clearing the list
        // themselves.
        keys.clear();
    }
    ~KeyListener() { DestroyWindow(window_); }
    // The destructor destroys the window, so a copy would destroy the same handle twice.
    KeyListener(const KeyListener&) = delete;
    KeyListener& operator=(const KeyListener&) = delete;

    HWND window() const { return window_; }
    // Static because the window procedure is a static function and gets no listener to write to.
    static inline std::vector<UINT> keys;  // the non-modifier keys the focused window was given

  private:
    static constexpr const char* kClass = "TarnwickKeyListener";
    static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        // Keys typed with Alt held come as WM_SYSKEYDOWN, so both messages are needed. The
        // modifiers' own presses are left out: Ctrl+O that reaches the window is recorded as 'O'
        // alone, which lets tests compare with the chord's key.
        if ((message == WM_KEYDOWN || message == WM_SYSKEYDOWN) && wParam != VK_CONTROL && wParam != VK_SHIFT &&
            wParam != VK_MENU) {
            keys.push_back(static_cast<UINT>(wParam));
        }
        // Recorded keys still get the default processing. The Alt test depends on it, since it is
        // DefWindowProc that turns a lone Alt press and release into opening the window's menu.
        return DefWindowProcA(window, message, wParam, lParam);
    }
    static void registerClass() {
        WNDCLASSA windowClass{};
        windowClass.lpfnWndProc = procedure;
        windowClass.hInstance = GetModuleHandleA(nullptr);
        windowClass.lpszClassName = kClass;
        // Runs for each listener. From the second one on the call fails because the class exists,
        // and the result is ignored: the class registered first stays in use.
        RegisterClassA(&windowClass);
    }
    HWND window_ = nullptr;
};

// File (popup): 10 "Open" with the accelerator text under test, 11 "Save\tCtrl+S", separator 15,
// 20 opening "Recent" with 30 "a.txt\tCtrl+R"; its shortcuts enabled.
class ShortcutsTest : public HostTest {
  protected:
    void SetUp() override {
        HostTest::SetUp();
        buildFile();
    }
    // Separate from SetUp so that a test can build File again after deleting it. It also refreshes
    // the file handle, which the rows that call Windows directly use.
    void buildFile() {
        file = makePopup(obj, spy, "File");
        obj.act("Add Item", 10, "Open", "File", "", -1, 1, "Ctrl+O");
        obj.act("Add Item", 11, "Save", "File", "", -1, 1, "Ctrl+S");
        obj.act("Add Separator", 15, "File", "", -1, 1);
        obj.act("Add Submenu", 20, "Recent", "Recent", "File", "", -1, 1);
        obj.act("Add Item", 30, "a.txt", "File", "Recent", -1, 1, "Ctrl+R");
        obj.act("Enable Shortcuts", "File", 1);
        // The set-up's own triggers and calls, the hook's installation among them, are dropped, so
        // the counts in the tests start from zero with the hook already in place.
        obj.clearTriggers();
        spy.clear();
    }
    void TearDown() override {
        // Some tests end the object themselves, and an ended object can take no action. Otherwise
        // File is disabled before the base class tears the host down.
        if (obj.alive()) {
            obj.act("Enable Shortcuts", "File", 0);
        }
        HostTest::TearDown();
    }

    // Types the chord and lets the posted choice arrive; gives the popup choices it made.
    std::vector<std::pair<int32_t, std::string>> choicesOf(Chord chord, host::HostedObject& object) {
        object.clearTriggers();
        type(chord);
        // The pump does two things: it delivers the queued keys, and then the choice, which is
        // posted and so arrives as a later message. Checking straight after type() would see
        // neither.
        host.pumpFor(60);
        std::vector<std::pair<int32_t, std::string>> choices;
        for (int condition : object.triggeredConditions()) {
            // Choices made in a menu bar are not gathered here, so the tests of a bar look at
            // triggeredConditions() themselves. The expressions are read after the pump, so two
            // choices from one chord would give two entries, both with the last one's values.
            if (condition == conditionIndex(kOnPopupItemSelected)) {
                choices.emplace_back(object.exprInt("LastPopupItem"), object.exprText("LastPopupMenu$"));
            }
        }
        return choices;
    }
    std::vector<std::pair<int32_t, std::string>> choicesOf(Chord chord) { return choicesOf(chord, obj); }

    void setOpenText(const char* accelerator) { obj.act("Set Text", 10, 0, "Open", accelerator, "File", ""); }

    using Choices = std::vector<std::pair<int32_t, std::string>>;
    const Choices kOpenChosen{{10, "File"}};

    host::HostedObject obj;
    HMENU file = nullptr;
};

struct FormRow {
    const char* text;
    Chord chord;     // chooses the item
    Chord nearMiss;  // a key beside it, which reaches the window
};

// Names are read without regard to case and the modifiers in any order: "ctrl+shift+o" and
// "Shift+Ctrl+O" both mean Ctrl+Shift+O. A modifier too many or too few is a miss. "Ctrl++" is
// matched by the main plus key with Shift held, although the text names no Shift, and by the
// keypad's plus without it; "Ctrl+-" by both minus keys without Shift.
TEST_F(ShortcutsTest, EachTextFormChoosesItsKeyAlone) {
    const FormRow rows[] = {
        {"Ctrl+O", {'O', kCtrl}, {'O', kCtrl | kShift}},
        {"ctrl+shift+o", {'O', kCtrl | kShift}, {'O', kCtrl}},
        {"Shift+Ctrl+O", {'O', kCtrl | kShift}, {'O', kShift}},
        {"Ctrl+7", {'7', kCtrl}, {'8', kCtrl}},
        {"F5", {VK_F5, kNone}, {VK_F6, kNone}},
        {"Shift+F24", {VK_F24, kShift}, {VK_F24, kNone}},
        {"Del", {VK_DELETE, kNone}, {VK_DELETE, kCtrl}},
        {"Ctrl+Delete", {VK_DELETE, kCtrl}, {VK_DELETE, kNone}},
        {"Ins", {VK_INSERT, kNone}, {VK_INSERT, kShift}},
        {"Ctrl+Insert", {VK_INSERT, kCtrl}, {VK_HOME, kCtrl}},
        {"Home", {VK_HOME, kNone}, {VK_END, kNone}},
        {"End", {VK_END, kNone}, {VK_HOME, kNone}},
        {"PgUp", {VK_PRIOR, kNone}, {VK_NEXT, kNone}},
        {"Ctrl+PgDn", {VK_NEXT, kCtrl}, {VK_NEXT, kNone}},
        {"Up", {VK_UP, kNone}, {VK_DOWN, kNone}},
        {"Ctrl+Down", {VK_DOWN, kCtrl}, {VK_DOWN, kNone}},
        {"Left", {VK_LEFT, kNone}, {VK_RIGHT, kNone}},
        {"Shift+Right", {VK_RIGHT, kShift}, {VK_RIGHT, kNone}},
        {"Ctrl+Space", {VK_SPACE, kCtrl}, {VK_SPACE, kNone}},
        {"Ctrl+Tab", {VK_TAB, kCtrl}, {VK_TAB, kNone}},
        {"Ctrl+Enter", {VK_RETURN, kCtrl}, {VK_RETURN, kNone}},
        {"Ctrl+Esc", {VK_ESCAPE, kCtrl}, {VK_ESCAPE, kNone}},
        {"Ctrl+Backspace", {VK_BACK, kCtrl}, {VK_BACK, kNone}},
        {"Ctrl++", {VK_OEM_PLUS, kCtrl | kShift}, {VK_OEM_PLUS, kCtrl}},
        {"Ctrl++", {VK_ADD, kCtrl}, {VK_SUBTRACT, kCtrl}},
        {"Ctrl+-", {VK_OEM_MINUS, kCtrl}, {VK_OEM_MINUS, kCtrl | kShift}},
        {"Ctrl+-", {VK_SUBTRACT, kCtrl}, {VK_ADD, kCtrl}},
        {"Ctrl+,", {VK_OEM_COMMA, kCtrl}, {VK_OEM_PERIOD, kCtrl}},
    };
    KeyListener listener(host.window());
    for (const FormRow& row : rows) {
        SCOPED_TRACE(std::string(row.text) + ", " + describe(row.chord));
        setOpenText(row.text);  // read as the key comes: a Set Text counts at once
        KeyListener::keys.clear();
        EXPECT_EQ(choicesOf(row.chord), kOpenChosen);
        EXPECT_THAT(KeyListener::keys, IsEmpty()) << "the chosen key reached the window";
        SCOPED_TRACE("near miss " + describe(row.nearMiss));
        EXPECT_THAT(choicesOf(row.nearMiss), IsEmpty());
        // The list is not cleared between the two chords, so it must hold the near miss and
        // nothing else. In the "F5" row it is empty after F5 and holds VK_F6 once after F6.
        EXPECT_THAT(KeyListener::keys, ElementsAre(row.nearMiss.key));
    }
}

// The chosen X never reaches the window, so to the default processing Alt could look pressed and
// released alone, which opens the window's menu. The test therefore checks the thread's menu state
// as well as the keys.
TEST_F(ShortcutsTest, AltChordChoosesWithoutOpeningTheWindowMenu) {
    KeyListener listener(host.window());
    setOpenText("Alt+X");
    KeyListener::keys.clear();
    EXPECT_EQ(choicesOf({'X', kAlt}), kOpenChosen);
    EXPECT_THAT(KeyListener::keys, IsEmpty()) << "the chosen Alt chord reached the window";
    GUITHREADINFO info{};
    // GetGUIThreadInfo fails unless the structure's size is set first.
    info.cbSize = sizeof info;
    GetGUIThreadInfo(GetCurrentThreadId(), &info);
    EXPECT_FALSE(info.flags & GUI_INMENUMODE) << "releasing Alt entered a menu loop";
    // The check above does not stop the test, so a menu loop that was entered is closed here with
    // Escape and does not swallow the keys of what follows.
    if (info.flags & GUI_INMENUMODE) {
        type({VK_ESCAPE});
        host.pumpFor(60);
    }
}

TEST_F(ShortcutsTest, ItemsAUserCannotChooseNeverMatch) {
    KeyListener listener(host.window());
    // Shows that Ctrl+R works before the rows take its submenu away. The choice is reported under
    // the popup's name, File, and not under Recent.
    EXPECT_EQ(choicesOf({'R', kCtrl}), (Choices{{30, "File"}})) << "an item of a named submenu";

    struct Row {
        const char* what;
        std::function<void(host::HostedObject&)> change;
        Chord chord;
    };
    // The rows share one File, and each change stays in force for the rows after it, so their
    // order matters. The row that disables the whole menu must stay last, because nothing in File
    // can match after it.
    const Row rows[] = {
        {"a disabled item", [](auto& o) { o.act("Set Enabled", 10, 0, 0, "File", ""); }, {'O', kCtrl}},
        {"a grayed item",
         [this](auto& o) {
             // Undoes the disabling of the row before, so that the grayed state comes from the
             // Windows call alone.
             o.act("Set Enabled", 10, 0, 1, "File", "");
             EnableMenuItem(file, 10, MF_BYCOMMAND | MF_GRAYED);
         },
         {'O', kCtrl}},
        {"an item disabled but not grayed, which Item is Enabled counts as enabled",
         [this](auto& o) {
             o.act("Set Enabled", 10, 0, 1, "File", "");
             // MF_DISABLED without MF_GRAYED makes an item that cannot be chosen but is not drawn
             // gray. The condition still answers "enabled", so the shortcut cannot go by the same
             // test.
             EnableMenuItem(file, 10, MF_BYCOMMAND | MF_DISABLED);
             EXPECT_TRUE(o.cond("Item is Enabled", 10, 0, "File", ""));
         },
         {'O', kCtrl}},
        {"an item below a disabled submenu item",
         [](auto& o) { o.act("Set Enabled", 20, 0, 0, "File", ""); },
         {'R', kCtrl}},
        {"a separator with a text",
         [this](auto&) {
             // A writable array because dwTypeData is a pointer to non-const text. MIIM_STRING
             // alone changes the text and leaves the item a separator; FALSE makes 15 an
             // identifier, not a position.
             char text[] = "-\tCtrl+P";
             MENUITEMINFOA info{};
             info.cbSize = sizeof info;
             info.fMask = MIIM_STRING;
             info.dwTypeData = text;
             SetMenuItemInfoA(file, 15, FALSE, &info);
         },
         {'P', kCtrl}},
        {"an item that opens a submenu",
         [](auto& o) { o.act("Set Text", 20, 0, "Recent", "Ctrl+E", "File", ""); },
         {'E', kCtrl}},
        {"a plain letter", [](auto& o) { o.act("Set Text", 10, 0, "Open", "O", "File", ""); }, {'O', kNone}},
        {"Shift and a letter", [](auto& o) { o.act("Set Text", 10, 0, "Open", "Shift+O", "File", ""); }, {'O', kShift}},
        {"a text it cannot read",
         [](auto& o) { o.act("Set Text", 10, 0, "Open", "Ctrl-O", "File", ""); },
         {'O', kCtrl}},
        {"a disabled menu", [](auto& o) { o.act("Enable Shortcuts", "File", 0); }, {'S', kCtrl}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        row.change(obj);
        KeyListener::keys.clear();
        EXPECT_THAT(choicesOf(row.chord), IsEmpty());
        EXPECT_THAT(KeyListener::keys, ElementsAre(row.chord.key)) << "the key goes on to the window";
    }
}

// The keys are read from the texts once and kept while no action runs; what a user can choose is
// read as the key comes, so states changed with Windows' own calls count at once, and an item
// that moved has the texts read again.
TEST_F(ShortcutsTest, ChangesMadeBehindTheObjectsBackCountAtOnce) {
    KeyListener listener(host.window());
    struct Row {
        const char* what;
        std::function<void()> before;  // through the object, so that the texts are read after it
        std::function<void()> behind;
        Chord chord;
        Choices chosen;
    };
    // Rows build on what earlier ones left: the third deletes Open, which the first needs, and the
    // last leaves Save grayed. In the third, Save moves from position 1 to 0, so a position kept
    // from the first reading no longer leads to it.
    const Row rows[] = {
        {"an item enabled again",
         [this] { obj.act("Set Enabled", 10, 0, 0, "File", ""); },
         [this] { EnableMenuItem(file, 10, MF_BYCOMMAND | MF_ENABLED); },
         {'O', kCtrl},
         kOpenChosen},
        {"the item that opens its submenu enabled again",
         [this] { obj.act("Set Enabled", 20, 0, 0, "File", ""); },
         [this] { EnableMenuItem(file, 20, MF_BYCOMMAND | MF_ENABLED); },
         {'R', kCtrl},
         Choices{{30, "File"}}},
        {"an item moved up",
         [] {},
         [this] { DeleteMenu(file, 10, MF_BYCOMMAND); },
         {'S', kCtrl},
         Choices{{11, "File"}}},
        {"an item disabled",
         [] {},
         [this] { EnableMenuItem(file, 11, MF_BYCOMMAND | MF_GRAYED); },
         {'S', kCtrl},
         Choices{}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        row.before();
        // The result is not used, as the item may be disabled at this point or may well be chosen.
        // No action may come between this key and the next, or the texts would be read afresh and
        // the kept ones would go untested.
        choicesOf(row.chord);  // the texts are read for this key
        row.behind();
        EXPECT_EQ(choicesOf(row.chord), row.chosen);
    }
}

// A key is ruled out in steps. F11 is named by no item, so not even the modifiers are read. O is
// named, so the modifiers are read once and rule it out without Ctrl. Neither key reaches the
// point where the menu itself is read, hence one GetKeyboardState for the two.
TEST_F(ShortcutsTest, AKeyNoItemNamesReadsNoMenu) {
    KeyListener listener(host.window());
    choicesOf({VK_F11});  // the texts are read for the first key after the set-up's actions
    spy.clear();
    KeyListener::keys.clear();
    EXPECT_THAT(choicesOf({VK_F11}), IsEmpty());
    EXPECT_THAT(choicesOf({'O', kNone}), IsEmpty()) << "a key that items name only with Ctrl";
    EXPECT_THAT(KeyListener::keys, ElementsAre(VK_F11, 'O'));
    EXPECT_EQ(spy.count("GetMenuItemInfoA") + spy.count("GetMenuStringA") + spy.count("GetMenuItemCount"), 0u);
    EXPECT_EQ(spy.count("GetKeyboardState"), 1u) << "the modifiers are read for O alone";
}

// File is created in the set-up and so comes before Edit in the store. Both name Ctrl+O, yet one
// key gives one choice; once File is disabled the same key finds Edit's item.
TEST_F(ShortcutsTest, TheFirstEnabledMenuInStoreOrderWins) {
    KeyListener listener(host.window());
    obj.act("Create Popup Menu", "Edit");
    obj.act("Add Item", 40, "Reopen", "Edit", "", -1, 1, "Ctrl+O");
    obj.act("Enable Shortcuts", "Edit", 1);
    EXPECT_EQ(choicesOf({'O', kCtrl}), kOpenChosen);
    obj.act("Enable Shortcuts", "File", 0);
    EXPECT_EQ(choicesOf({'O', kCtrl}), (Choices{{40, "Edit"}}));
}

TEST_F(ShortcutsTest, TheWindowsMenuBarChoosesAsAClickInIt) {
    KeyListener listener(host.window());
    obj.act("Enable Shortcuts", "File", 0);
    obj.act("Create Menu Bar", "Bar");
    // "File" here is the submenu's name within Bar, by which the next action reaches it. It is not
    // the popup File of the fixture.
    obj.act("Add Submenu", 1, "File", "Bar File", "Bar", "", -1, 1);
    obj.act("Add Item", 50, "New", "Bar", "File", -1, 1, "Ctrl+N");
    obj.act("Enable Shortcuts", "Bar", 1);
    // Typed without choicesOf, which would pass over a menu bar's event: here no event of any kind
    // may come.
    type({'N', kCtrl});
    host.pumpFor(60);
    EXPECT_THAT(obj.triggeredConditions(), IsEmpty()) << "a bar the window does not show";

    obj.act("Assign Menu Bar", "Bar", 0);
    obj.clearTriggers();
    KeyListener::keys.clear();
    type({'N', kCtrl});
    host.pumpFor(60);
    EXPECT_THAT(obj.triggeredConditions(), ElementsAre(conditionIndex(kOnMenuBarItemSelected)));
    EXPECT_EQ(obj.exprInt("LastMenuBarItem"), 50);
    EXPECT_THAT(KeyListener::keys, IsEmpty());
    obj.act("Remove Menu Bar", 0);
}

// The blocks are scopes so that each one's window is destroyed before the next takes the focus.
// The last line of the first and the third shows that the shortcut itself still works, so the
// silence before it comes from the focus or the open menu.
TEST_F(ShortcutsTest, KeysOfOtherWindowsOfAnEditControlAndOfAnOpenMenuAreLeftAlone) {
    {
        SCOPED_TRACE("an edit control with the focus keeps its editing keys");
        KeyListener edit(host.window(), "EDIT");
        setOpenText("Ctrl+C");
        EXPECT_THAT(choicesOf({'C', kCtrl}), IsEmpty());
        setOpenText("Del");
        EXPECT_THAT(choicesOf({VK_DELETE}), IsEmpty());
        setOpenText("Ctrl+O");
        EXPECT_EQ(choicesOf({'O', kCtrl}), kOpenChosen) << "a key that is no editing key";
    }
    {
        SCOPED_TRACE("a window of its own, as the host's dialogs are");
        // WS_POPUP makes this a top-level window owned by the main window, not a child of it, so
        // the focus is outside the main window although the thread is the same.
        HWND dialog = CreateWindowExA(0, "STATIC", "", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, host.window(), nullptr,
                                      GetModuleHandleA(nullptr), nullptr);
        SetForegroundWindow(dialog);
        SetFocus(dialog);
        EXPECT_THAT(choicesOf({'O', kCtrl}), IsEmpty());
        DestroyWindow(dialog);
    }
    {
        SCOPED_TRACE("a shown menu takes its keys");
        KeyListener listener(host.window());
        // The display returns when the menu closes, so the chord has to be typed from the driver's
        // steps. Ctrl+S would choose Save if it were taken as a shortcut; the pump afterwards
        // gives a posted choice time to show up.
        MenuDriver driver({idle(), [] { type({'S', kCtrl}); }, idle(), press(VK_ESCAPE)});
        obj.act("Display Popup Menu", "File", 200, 200, 0, 0, 0, 0, 0, 0, 0, 0, 0);
        host.pumpFor(60);
        EXPECT_FALSE(driver.watchdogFired());
        EXPECT_THAT(obj.triggeredConditions(), IsEmpty());
        EXPECT_EQ(choicesOf({'O', kCtrl}), kOpenChosen) << "after the menu loop";
    }
}

// Menus that tell the main window nothing of their loop: the host's own popup with TPM_NONOTIFY and
// TPM_RETURNCMD, a child window's popup, an edit control's context menu. Ctrl+Esc, Open's shortcut,
// typed while each is open, is the menu's Escape: it closes the menu, and nothing is chosen.
TEST_F(ShortcutsTest, NoShortcutWhileAnyMenuOfTheThreadIsOpen) {
    setOpenText("Ctrl+Esc");
    const HMENU own = CreatePopupMenu();
    AppendMenuA(own, MF_STRING, 1, "First");
    AppendMenuA(own, MF_STRING, 2, "Last");
    KeyListener child(host.window());
    KeyListener edit(host.window(), "EDIT");
    SetWindowTextA(edit.window(), "some text");
    struct Row {
        const char* menu;
        std::function<void()> show;
    };
    const Row rows[] = {
        {"the host's own popup",
         [&] { EXPECT_EQ(TrackPopupMenuEx(own, TPM_NONOTIFY | TPM_RETURNCMD, 200, 200, host.window(), nullptr), 0); }},
        {"a child window's popup",
         [&] { EXPECT_EQ(TrackPopupMenuEx(own, TPM_RETURNCMD, 200, 200, child.window(), nullptr), 0); }},
        {"an edit control's context menu",
         [&] {
             SetFocus(edit.window());
             SendMessageA(edit.window(), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(edit.window()), MAKELPARAM(200, 200));
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.menu);
        spy.clear();
        obj.clearTriggers();
        {
            // Ctrl+Esc is the one step that closes the menu. If it were taken as Open's shortcut,
            // the menu would stay open until the watchdog ended it.
            MenuDriver driver({idle(), press(VK_UP), [] { type({VK_ESCAPE, kCtrl}); }}, 60, 1500);
            row.show();
            EXPECT_FALSE(driver.watchdogFired()) << "the key was not left to the menu";
        }
        host.pumpFor(60);
        // A choice travels as a posted message, so this catches one at its source, even if its
        // event never ran.
        EXPECT_EQ(spy.count("PostMessageA"), 0u) << "a choice was posted";
        EXPECT_THAT(obj.triggeredConditions(), IsEmpty());
    }
    DestroyMenu(own);
    // The last row left the focus in the edit control; the closing check is made from the plain
    // child window.
    SetFocus(child.window());
    EXPECT_EQ(choicesOf({VK_ESCAPE, kCtrl}), kOpenChosen) << "after the menus";
}

TEST_F(ShortcutsTest, TheHookLivesFromTheFirstEnabledMenuToTheLastObjectsEnd) {
    obj.act("Enable Shortcuts", "File", 0);
    EXPECT_EQ(spy.count("UnhookWindowsHookEx"), 1u) << "no menu enabled";
    spy.clear();
    obj.act("Enable Shortcuts", "File", 1);
    obj.act("Enable Shortcuts", "File", 1);
    EXPECT_EQ(spy.count("SetWindowsHookExA"), 1u);
    // Kept as a copy because its result, the hook's handle, is compared at the end with the handle
    // given to UnhookWindowsHookEx. Enabling File twice must still leave a single installation.
    const host::CallRecord install = spy.calls("SetWindowsHookExA").front();
    EXPECT_EQ(install.arg(0), static_cast<uint32_t>(WH_GETMESSAGE));
    EXPECT_EQ(install.argAs<HMODULE>(2), host.library().module());
    EXPECT_EQ(install.arg(3), GetCurrentThreadId());

    {
        // The object made last is the event target, so F9 is looked up in Tools. The scope ends
        // this object before the final checks, and obj is ended inside it to show that one
        // object's end keeps a hook the other still needs.
        host::HostedObject second;
        second.act("Create Popup Menu", "Tools");
        second.act("Add Item", 60, "Run", "Tools", "", -1, 1, "F9");
        second.act("Enable Shortcuts", "Tools", 1);
        EXPECT_EQ(spy.count("SetWindowsHookExA"), 1u) << "one hook for the thread";
        KeyListener listener(host.window());
        EXPECT_EQ(choicesOf({VK_F9}, second), (Choices{{60, "Tools"}})) << "the event target's menus";
        obj.destroy();
        EXPECT_EQ(spy.count("UnhookWindowsHookEx"), 0u) << "the second object has a menu enabled";
        EXPECT_EQ(choicesOf({VK_F9}, second), (Choices{{60, "Tools"}}));
    }
    EXPECT_EQ(spy.count("UnhookWindowsHookEx"), 1u) << "the last object ended";
    EXPECT_EQ(spy.calls("UnhookWindowsHookEx").front().arg(0), install.result);
}

// Each row's object stores File with its shortcuts enabled, and the row's other menus; the unhook
// must come with the removal itself, not with a later Enable Shortcuts.
TEST_F(ShortcutsTest, ADeletedMenuLeavesNoHook) {
    struct Row {
        const char* what;
        std::function<void(host::HostedObject&)> before;
        std::function<void(host::HostedObject&)> removal;
        size_t unhooks;
    };
    const auto nothing = [](host::HostedObject&) {};
    // Bar is enabled before File is disabled, so the object always has an enabled menu and the
    // hook stays on until the row's removal.
    const auto enabledBar = [](host::HostedObject& object) {
        object.act("Create Menu Bar", "Bar");
        object.act("Add Item", 50, "Go", "Bar", "", -1, 1, "F8");
        object.act("Assign Menu Bar", "Bar", 0);
        object.act("Enable Shortcuts", "Bar", 1);
        object.act("Enable Shortcuts", "File", 0);
    };
    const Row rows[] = {
        {"Delete Menu", nothing, [](host::HostedObject& o) { o.act("Delete Menu", "File", 0); }, 1},
        {"Delete All Menus", nothing, [](host::HostedObject& o) { o.act("Delete All Menus", 0); }, 1},
        {"Delete All Menus, destroying nothing", nothing, [](host::HostedObject& o) { o.act("Delete All Menus", 2); },
         1},
        {"an enabled bar destroyed as it comes off the window", enabledBar,
         [](host::HostedObject& o) { o.act("Remove Menu Bar", 1); }, 1},
        {"another menu enabled", [](host::HostedObject& o) { o.act("Enable Shortcuts", "Edit", 1); },
         [](host::HostedObject& o) { o.act("Delete Menu", "File", 0); }, 0},
        {"a menu that was never enabled", nothing, [](host::HostedObject& o) { o.act("Delete Menu", "Edit", 0); }, 0},
    };
    // The thread has one hook for all its objects. If the fixture's own File stayed enabled, no
    // removal in the rows could take the hook off.
    obj.act("Enable Shortcuts", "File", 0);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        host::HostedObject object;
        object.act("Create Popup Menu", "File");
        object.act("Add Item", 10, "Open", "File", "", -1, 1, "Ctrl+O");
        object.act("Create Popup Menu", "Edit");
        object.act("Add Item", 40, "Cut", "Edit", "", -1, 1, "Ctrl+X");
        object.act("Enable Shortcuts", "File", 1);
        row.before(object);
        // The count starts after the preparation and is read while the row's object is still
        // alive, so neither the preparation nor the object's end can supply the expected unhook.
        spy.clear();
        row.removal(object);
        EXPECT_EQ(spy.count("UnhookWindowsHookEx"), row.unhooks);
    }
}

TEST_F(ShortcutsTest, AFailingHookIsReportedAndTheMenuStaysDisabled) {
    obj.act("Enable Shortcuts", "File", 0);
    // Fails the first call from here with a null handle and this error. The second Enable
    // Shortcuts below makes the next call, which goes through.
    spy.failCall("SetWindowsHookExA", 1, 0, ERROR_HOOK_NEEDS_HMOD);
    obj.act("Enable Shortcuts", "File", 1);
    EXPECT_THAT(reportedErrors(obj), ElementsAre(ERROR_HOOK_NEEDS_HMOD));
    KeyListener listener(host.window());
    EXPECT_THAT(choicesOf({'O', kCtrl}), IsEmpty());
    obj.act("Enable Shortcuts", "File", 1);
    EXPECT_EQ(choicesOf({'O', kCtrl}), kOpenChosen) << "a later Enable installs it";
}

// Before a shortcut chooses its item, the item's menu and the submenus above it get "On Menu Opening"
// as if they opened, from the top, and their Edit roles' states are read, as Windows' accelerators
// send the menu's opening messages before their command: the item is chosen only if it is enabled
// then. A shortcut is no display: no "On Menu Closed" comes.
class ShortcutOpeningsTest : public ShortcutsTest {
  protected:
    void SetUp() override {
        ShortcutsTest::SetUp();
        // The setting is static and outlives the test, which is why TearDown puts the limit back.
        host::HostedObject::keepOnlyTriggersBelow(std::nullopt);  // the extras' events are this suite's
        obj.observeTriggers([this](host::HostedObject& o, int condition) {
            if (condition == conditionIndex("On Menu Opening")) {
                events.push_back("opened " + o.exprText("LastOpenedMenu$") + "/" + o.exprText("LastOpenedSubmenu$"));
            } else if (condition == conditionIndex(kOnPopupItemSelected)) {
                events.push_back("chose " + std::to_string(o.exprInt("LastPopupItem")));
            } else if (condition == conditionIndex(kOnMenuBarItemSelected)) {
                events.push_back("bar chose " + std::to_string(o.exprInt("LastMenuBarItem")));
            } else {
                // Conditions the suite does not expect are noted too, so a stray "On Menu Closed"
                // makes the exact lists below fail instead of passing unseen.
                events.push_back("condition " + std::to_string(condition));
            }
        });
    }
    void TearDown() override {
        host::HostedObject::keepOnlyTriggersBelow(kFixedConditionCount);
        ShortcutsTest::TearDown();
    }

    // Unlike choicesOf, gives openings and choices together in the order they ran, which is what
    // these tests compare.
    std::vector<std::string> eventsOf(Chord chord) {
        events.clear();
        type(chord);
        host.pumpFor(60);
        return events;
    }

    std::vector<std::string> events;
};

// Ctrl+R names an item two levels down: File opens, then Recent, then 30 is chosen. Ctrl+O lies in
// File itself, so Recent gets no opening.
TEST_F(ShortcutOpeningsTest, TheItemsMenusOpenFromTheTopThenItIsChosen) {
    KeyListener listener(host.window());
    EXPECT_THAT(eventsOf({'R', kCtrl}), ElementsAre("opened File/", "opened File/Recent", "chose 30"));
    EXPECT_THAT(eventsOf({'O', kCtrl}), ElementsAre("opened File/", "chose 10"));
    EXPECT_THAT(KeyListener::keys, IsEmpty());
    EXPECT_THAT(eventsOf({'Q', kCtrl}), IsEmpty()) << "a key no item names opens nothing";
}

// The openings send the host nothing: without an action in their events, the keys' texts are not
// read again (Open's text alone is, as it is judged before and after its menu's opening).
TEST_F(ShortcutOpeningsTest, OpeningsWhoseEventsRunNoActionReadNoTextsAgain) {
    for (int k = 0; k < 20; ++k) {
        // Twenty more items, 100 to 119, with the keys F2 to F21. A second reading of the menu's
        // texts would then push the count below well past 2.
        obj.act("Add Item", 100 + k, "Filler", "File", "", -1, 1, "F" + std::to_string(k + 2));
    }
    KeyListener listener(host.window());
    eventsOf({'O', kCtrl});  // the texts are read for the first key after the actions
    spy.clear();
    EXPECT_THAT(eventsOf({'O', kCtrl}), ElementsAre("opened File/", "chose 10"));
    EXPECT_EQ(spy.count("GetMenuStringA"), 2u);
}

struct OpeningRow {
    const char* what;
    std::function<void(host::HostedObject&)> before;
    std::function<void(host::HostedObject&)> asFileOpens;  // the event of File's opening
    Chord chord;
    std::vector<std::string> events;
    // True in the rows where nothing is chosen: a key that has already opened menus is still
    // handed on if its item fails the second judgement.
    bool keyReachesTheWindow;
};

// Each row starts from the fixture's File, its Open disabled where the row says, with one handler
// of File's opening; the opening's events may change the item, move it or delete the menu.
TEST_F(ShortcutOpeningsTest, TheStatesTheOpeningLeavesDecide) {
    const auto nothing = [](host::HostedObject&) {};
    const OpeningRow rows[] = {
        {"enabled only as its menu opens",
         [](auto& o) { o.act("Set Enabled", 10, 0, 0, "File", ""); },
         [](auto& o) { o.act("Set Enabled", 10, 0, 1, "File", ""); },
         {'O', kCtrl},
         {"opened File/", "chose 10"},
         false},
        {"disabled as its menu opens",
         nothing,
         [](auto& o) { o.act("Set Enabled", 10, 0, 0, "File", ""); },
         {'O', kCtrl},
         {"opened File/"},
         true},
        {"the submenu's opener disabled as File opens",
         nothing,
         [](auto& o) { o.act("Set Enabled", 20, 0, 0, "File", ""); },
         {'R', kCtrl},
         {"opened File/"},
         true},
        {"the item moved down by an item added above it",
         nothing,
         [](auto& o) { o.act("Add Item", 5, "New", "File", "", 0, 1, ""); },
         {'O', kCtrl},
         {"opened File/", "chose 10"},
         false},
        {"the item's text naming another key",
         nothing,
         [](auto& o) { o.act("Set Text", 10, 0, "Open", "Ctrl+P", "File", ""); },
         {'O', kCtrl},
         {"opened File/"},
         true},
        {"the menu deleted",
         nothing,
         [](auto& o) { o.act("Delete Menu", "File", 0); },
         {'O', kCtrl},
         {"opened File/"},
         true},
    };
    for (const OpeningRow& row : rows) {
        SCOPED_TRACE(row.what);
        // The old File goes with all the changes of the row before, and buildFile then makes and
        // enables a new one. The handler is set after that, and the listener made after it starts
        // with an empty key list.
        if (obj.cond("Menu Exists", "File")) {
            obj.act("Delete Menu", "File", 0);
        }
        buildFile();
        row.before(obj);
        obj.onTrigger("On Menu Opening", {"File", ""}, row.asFileOpens);
        KeyListener listener(host.window());
        EXPECT_EQ(eventsOf(row.chord), row.events);
        EXPECT_EQ(KeyListener::keys.size(), row.keyReachesTheWindow ? 1u : 0u);
        EXPECT_THAT(reportedErrors(obj), IsEmpty());
        // Without this the handler would still be there for the next row, beside that row's own.
        obj.clearHandlers();
    }
}

// The Edit roles' states are read as the menu opens: Select All is enabled for the focused edit's
// text although it was grayed, and its command is sent.
TEST_F(ShortcutOpeningsTest, AnEditRolesItemGetsItsStateBeforeTheShortcutJudgesIt) {
    obj.act("Add Item", 12, "Select All", "File", "", -1, 1, "F7");
    obj.act("Set Item Role", "File", "", 12, 0, 6);
    obj.act("Set Enabled", 12, 0, 0, "File", "");
    KeyListener edit(host.window(), "EDIT");
    SetWindowTextA(edit.window(), "some text");
    // An empty selection at the start, so that a selection of the whole text can only come from
    // the command.
    SendMessageA(edit.window(), EM_SETSEL, 0, 0);
    EXPECT_THAT(eventsOf({VK_F7}), ElementsAre("opened File/", "chose 12"));
    // Both start with values other than the expected ones, so a message that wrote nothing would
    // fail the checks. "some text" has nine characters, hence the selection from 0 to 9.
    DWORD start = 1;
    DWORD end = 0;
    SendMessageA(edit.window(), EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start, 0u);
    EXPECT_EQ(end, 9u) << "Select All was sent";
}

// Ctrl+N lies in the drop-down, so that is opened and then 50 is chosen; there is no "opened Bar/"
// before it. Help stands on the bar itself, so F1 gives its choice alone.
TEST_F(ShortcutOpeningsTest, TheBarsOwnMenuGetsNoOpeningItsDropDownDoes) {
    obj.act("Enable Shortcuts", "File", 0);
    obj.act("Create Menu Bar", "Bar");
    obj.act("Add Submenu", 1, "Bar File", "File", "Bar", "", -1, 1);
    obj.act("Add Item", 50, "New", "Bar", "Bar File", -1, 1, "Ctrl+N");
    obj.act("Add Item", 60, "Help", "Bar", "", -1, 1, "F1");
    obj.act("Assign Menu Bar", "Bar", 0);
    obj.act("Enable Shortcuts", "Bar", 1);
    KeyListener listener(host.window());
    EXPECT_THAT(eventsOf({'N', kCtrl}), ElementsAre("opened Bar/Bar File", "bar chose 50"));
    EXPECT_THAT(eventsOf({VK_F1}), ElementsAre("bar chose 60"));
    obj.act("Remove Menu Bar", 0);
}

// The opening's events may make another object the event target: the key goes on to the window and
// nothing is chosen. They may end the object, which this host ends once the DLL's next call has
// returned (the posted choice's): nothing faults.
TEST_F(ShortcutOpeningsTest, AnOpeningThatTakesTheEventsAwayChoosesNothing) {
    std::optional<host::HostedObject> newer;
    // Making the object inside the handler is what takes the events away, as the newest object is
    // the event target. The optional lets it live on after the handler returns, through the
    // checks, until the reset.
    obj.onTrigger("On Menu Opening", {"File", ""}, [&newer](host::HostedObject&) { newer.emplace(); });
    KeyListener listener(host.window());
    EXPECT_THAT(eventsOf({'O', kCtrl}), ElementsAre("opened File/"));
    EXPECT_THAT(KeyListener::keys, ElementsAre(static_cast<UINT>('O')));
    newer.reset();
}

// The events are not compared, since how far the choice gets is not the point: the key must be
// handled to its end without a fault, and the object must be gone. TearDown allows for an ended
// object.
TEST_F(ShortcutOpeningsTest, AnOpeningThatEndsTheObjectFaultsNothing) {
    obj.onTrigger("On Menu Opening", {"File", ""}, [](host::HostedObject& o) { o.destroy(); });
    KeyListener listener(host.window());
    eventsOf({'O', kCtrl});
    EXPECT_FALSE(obj.alive());
}

}  // namespace
}  // namespace tarnwick::test
