// The reader of accelerator texts: every form it reads gives its key and modifiers, and every text
// it cannot read, or that names a typing key without Ctrl or Alt, gives nothing. The punctuation
// rows hold for the US layout that the test display's keyboard has.
#include "platform/extras/shortcut_text.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace tarnwick {
namespace {

// Checks the reader of accelerator texts against tables: one of texts with the key and modifiers
// they must give, one of texts that must give nothing. A further test presses chords against two
// read shortcuts to show that modifiers must match exactly, and the last one sorts chords into
// those an edit control keeps for itself and the rest.
struct TextRow {
    const char* text;
    UINT key;
    uint8_t modifiers;
    UINT keypadKey = 0;  // the keypad's + - * /, with the text's modifiers alone
};

constexpr uint8_t kCtrlShift = kCtrl | kShift;

// The last plus in "Ctrl++" is the key itself. On the US layout it is typed with Shift on the key
// of "=", so the row expects VK_OEM_PLUS with Ctrl and Shift, while "Ctrl+=" expects the same key
// with Ctrl alone. In the same way "Ctrl+*" becomes 8 with Shift added.
const TextRow kReadable[] = {
    {"Ctrl+O", 'O', kCtrl},
    {"ctrl+o", 'O', kCtrl},
    {"CTRL+SHIFT+S", 'S', kCtrlShift},
    {"Shift+Ctrl+S", 'S', kCtrlShift},
    {"Alt+Shift+Ctrl+X", 'X', kCtrlShift | kAlt},
    {"Alt+X", 'X', kAlt},
    {"Ctrl+7", '7', kCtrl},
    {"F1", VK_F1, 0},
    {"F5", VK_F5, 0},
    {"f12", VK_F12, 0},
    {"Shift+F24", VK_F24, kShift},
    {"Del", VK_DELETE, 0},
    {"Delete", VK_DELETE, 0},
    {"Shift+Del", VK_DELETE, kShift},
    {"Ins", VK_INSERT, 0},
    {"Ctrl+Insert", VK_INSERT, kCtrl},
    {"Home", VK_HOME, 0},
    {"Ctrl+End", VK_END, kCtrl},
    {"PgUp", VK_PRIOR, 0},
    {"pgdn", VK_NEXT, 0},
    {"Alt+Up", VK_UP, kAlt},
    {"Down", VK_DOWN, 0},
    {"Ctrl+Left", VK_LEFT, kCtrl},
    {"Right", VK_RIGHT, 0},
    {"Ctrl+Space", VK_SPACE, kCtrl},
    {"Ctrl+Tab", VK_TAB, kCtrl},
    {"Alt+Enter", VK_RETURN, kAlt},
    {"Ctrl+Esc", VK_ESCAPE, kCtrl},
    {"Alt+Backspace", VK_BACK, kAlt},
    {"Ctrl++", VK_OEM_PLUS, kCtrlShift, VK_ADD},
    {"Ctrl+-", VK_OEM_MINUS, kCtrl, VK_SUBTRACT},
    {"Ctrl+*", '8', kCtrlShift, VK_MULTIPLY},
    {"Ctrl+/", VK_OEM_2, kCtrl, VK_DIVIDE},
    {"Ctrl+=", VK_OEM_PLUS, kCtrl},
    {"Ctrl+,", VK_OEM_COMMA, kCtrl},
    {"Alt+.", VK_OEM_PERIOD, kAlt},
    {"Ctrl+[", VK_OEM_4, kCtrl},
    {"Ctrl+Shift++", VK_OEM_PLUS, kCtrlShift, VK_ADD},
};

TEST(ShortcutText, ReadsEveryFormAsItsKeyAndModifiers) {
    for (const TextRow& row : kReadable) {
        SCOPED_TRACE(row.text);
        const std::optional<Shortcut> shortcut = readShortcut(row.text);
        ASSERT_TRUE(shortcut.has_value());
        // The outer parentheses keep the comma inside the braces from splitting the macro's
        // arguments.
        EXPECT_EQ(shortcut->chord, (KeyChord{row.key, row.modifiers}));
        // Rows that leave out the keypad key expect 0 here, which means no keypad chord.
        EXPECT_EQ(shortcut->keypadChord.key, row.keypadKey);
    }
}

TEST(ShortcutText, MatchesItsOwnChordAlone) {
    const Shortcut shortcut = *readShortcut("Ctrl+O");
    EXPECT_TRUE(shortcut.matches({'O', kCtrl}));
    EXPECT_FALSE(shortcut.matches({'O', kCtrlShift}));
    EXPECT_FALSE(shortcut.matches({'O', kCtrl | kAlt}));
    EXPECT_FALSE(shortcut.matches({'O', 0}));
    EXPECT_FALSE(shortcut.matches({'P', kCtrl}));

    // Each of the two chords has its own modifiers: the main key needs the Shift that types a
    // plus, the keypad key must come without it. Swapping the modifiers matches neither.
    const Shortcut plus = *readShortcut("Ctrl++");
    EXPECT_TRUE(plus.matches({VK_OEM_PLUS, kCtrlShift}));
    EXPECT_TRUE(plus.matches({VK_ADD, kCtrl}));
    EXPECT_FALSE(plus.matches({VK_OEM_PLUS, kCtrl}));
    EXPECT_FALSE(plus.matches({VK_ADD, kCtrlShift}));
}

// Several of these differ from a readable text by one step: "Ctrl+" has its plus but no key after
// it, where "Ctrl++" has one, and "Esc" alone fails where "Ctrl+Esc" is read.
const char* const kUnreadable[] = {
    "",
    "O",  // typing keys need Ctrl or Alt
    "Shift+O",
    "7",
    "+",
    "Shift+-",
    "Space",
    "Shift+Tab",
    "Enter",
    "Esc",
    "Backspace",
    "Ctrl+",  // no key
    "Ctrl",
    "Ctrl+Shift",
    "Ctrl+Ctrl+O",  // a modifier twice
    "Ctrl-O",       // other spellings of the modifiers
    "Control+O",
    "Strg+O",
    "Cmd+O",
    "Ctrl + O",  // spaces are not read
    " Ctrl+O",
    "Ctrl+O ",
    "Ctrl+OO",
    "Ctrl+O, Ctrl+P",
    "F0",
    "F25",
    "F05",
    "Ctrl+PageUp",
    "Ctrl+Num+",
    "Ctrl+\xC4",  // a character outside ASCII
    "Ctrl+\t",
};

TEST(ShortcutText, NeverReadsOtherTexts) {
    for (const char* text : kUnreadable) {
        // The quotes make the empty text and spaces at either end visible in a failure.
        SCOPED_TRACE(std::string("\"") + text + "\"");
        EXPECT_FALSE(readShortcut(text).has_value());
    }
}

TEST(ShortcutText, EditingKeysAreTheEditControlsOwn) {
    // The letters count with Ctrl alone, so adding Shift to Ctrl+C makes it false. The deleting,
    // arrow, Home and End keys count here with differing modifiers or none, but Insert and Page Up
    // do not.
    const struct {
        KeyChord pressed;
        bool editing;
    } rows[] = {
        {{'C', kCtrl}, true},           {{'V', kCtrl}, true},     {{'X', kCtrl}, true},
        {{'Z', kCtrl}, true},           {{'Y', kCtrl}, true},     {{'A', kCtrl}, true},
        {{VK_DELETE, 0}, true},         {{VK_BACK, kCtrl}, true}, {{VK_LEFT, kShift}, true},
        {{VK_RIGHT, kCtrlShift}, true}, {{VK_UP, 0}, true},       {{VK_DOWN, kAlt}, true},
        {{VK_HOME, kShift}, true},      {{VK_END, kCtrl}, true},  {{'O', kCtrl}, false},
        {{'C', kCtrlShift}, false},     {{'A', kAlt}, false},     {{VK_F5, 0}, false},
        {{VK_INSERT, kShift}, false},   {{VK_PRIOR, 0}, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE("key " + std::to_string(row.pressed.key) + ", modifiers " + std::to_string(row.pressed.modifiers));
        EXPECT_EQ(isEditingKey(row.pressed), row.editing);
    }
}

}  // namespace
}  // namespace tarnwick
