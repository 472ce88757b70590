// The key combination that an item's accelerator text names ("Ctrl+O", "Ctrl+Shift+F5", "Ctrl++"),
// read the way a user reads it beside the item.
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>
#include <string_view>

namespace tarnwick {

enum KeyModifier : uint8_t {
    kNoModifier = 0,
    kCtrl = 1,
    kShift = 2,
    kAlt = 4,
};

// A key pressed with its modifiers: a virtual-key code and KeyModifier bits.
struct KeyChord {
    UINT key = 0;
    uint8_t modifiers = kNoModifier;

    bool operator==(const KeyChord&) const = default;
};

// What an accelerator text names: its key, and for + - * / also the same character on the keypad,
// which needs no Shift (key 0 when there is none).
struct Shortcut {
    KeyChord chord;
    KeyChord keypadChord;

    bool matches(KeyChord pressed) const { return pressed == chord || (keypadChord.key && pressed == keypadChord); }
};

// The shortcut of an accelerator text: modifiers Ctrl, Shift and Alt (any order, each once, "+"
// after each, any case), then one key: a letter, a digit, F1-F24, Del/Delete, Ins/Insert, Home,
// End, PgUp, PgDn, Up, Down, Left, Right, Space, Tab, Enter, Esc, Backspace (any case), or a
// punctuation character, which names the key that types it on the keyboard layout (with the Shift
// that needs). Nothing for any other text, and for a key that types (a character, Space, Tab,
// Enter, Esc, Backspace) without Ctrl or Alt: those keys are typing.
std::optional<Shortcut> readShortcut(std::string_view acceleratorText);

// The editing keys that an edit control with the focus keeps: Ctrl+C/V/X/Z/Y/A, and Del,
// Backspace, the arrows, Home and End with any modifiers.
bool isEditingKey(KeyChord pressed);

}  // namespace tarnwick
