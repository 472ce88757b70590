// Keys of the scripted input: their names (DOWN, RETURN, ESCAPE, F10, a letter or digit, ALT+F)
// and the messages that press them, posted to the main window as the keyboard would deliver them.
#pragma once

#include "scenario.h"

#include <windows.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarnwick::play {

// The stroke a name stands for; nothing for a name no key has. Names are case-sensitive (DOWN,
// ALT+F), but a letter stands for itself in either case (n, N and ALT+n type the mnemonic n), one
// outside A-Z (Ö) too when the ANSI code page holds it.
std::optional<KeyStroke> keyNamed(std::string_view name);

// The key's name as it is written, when `name` differs from it in case only ("down": DOWN).
std::optional<std::string> keyNameInItsCase(std::string_view name);

// Whether the name is one character outside ASCII (Ω, §): a mnemonic that no key types.
bool isOneCharacterOutsideAscii(std::string_view name);

// The names keyNamed knows, for messages: "DOWN, UP, ...", and as a list.
std::string keyNames();
std::vector<std::string> keyNameList();

// Posts the stroke to the window: a named key as WM_KEYDOWN and WM_KEYUP, a letter or digit as
// the WM_CHAR it types; with ALT the system forms (WM_SYSCHAR for ALT+F and ALT+SPACE, which open
// a menu of the bar or the window menu, WM_SYSKEYDOWN and WM_SYSKEYUP for ALT alone and F10).
void postKey(HWND window, const KeyStroke& key);

}  // namespace tarnwick::play
