// Keys of the scripted input: their names (DOWN, RETURN, ESCAPE, F10, DEL, a letter, digit or
// punctuation character, ALT+F, CTRL+O, CTRL+SHIFT+S, CTRL++) and how they are pressed: posted to
// the main window as the keyboard would deliver them, or typed through SendInput where the window
// must see the modifiers held.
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
// outside A-Z (Ö) too when the ANSI code page holds it. A punctuation character stands for itself
// too, and in a chord for the key that types it on the keyboard layout, with the Shift it needs
// there (CTRL++ is Ctrl, Shift and = on a US keyboard): a chord of one the layout types only with
// AltGr, or not at all, names no key. CTRL+, SHIFT+ and ALT+ come before the key, in any order,
// each once.
std::optional<KeyStroke> keyNamed(std::string_view name);

// The key's name as it is written, when `name` differs from it in case only ("down": DOWN).
std::optional<std::string> keyNameInItsCase(std::string_view name);

// Whether the name is one character outside ASCII (Ω, §): a mnemonic that no key types.
bool isOneCharacterOutsideAscii(std::string_view name);

// The names keyNamed knows, for messages: "DOWN, UP, ...", and as a list.
std::string keyNames();
std::vector<std::string> keyNameList();

// Posts the stroke to the window: a named key as WM_KEYDOWN and WM_KEYUP, a character as the
// WM_CHAR it types; with ALT the system forms (WM_SYSCHAR for ALT+F and ALT+SPACE, which open a
// menu of the bar or the window menu, WM_SYSKEYDOWN and WM_SYSKEYUP for ALT alone and F10).
void postKey(HWND window, const KeyStroke& key);

// Whether the stroke is typed through SendInput: a chord with CTRL or SHIFT anywhere (GetKeyState
// must see them held, which posted keys never change); outside a menu also a chord with ALT whose
// key the layout has (the keyboard's own Alt chord, which the window turns into its menu's
// mnemonic and a shortcut sees with Alt held), and a function key but F10.
bool typedAsInput(const KeyStroke& key, bool inMenu);

// Types the stroke through SendInput as a user does: the modifiers down, the key down and up, the
// modifiers up. The keys go to the window with the keyboard focus.
void typeKey(const KeyStroke& key);

// Types the text (in the ANSI code page) as the keyboard delivers a character it has no key for
// (SendInput with KEYEVENTF_UNICODE), to the window with the keyboard focus: WM_CHAR each.
void typeText(std::string_view ansi);

}  // namespace tarnwick::play
