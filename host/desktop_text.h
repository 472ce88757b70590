// The texts a user sees outside the object's menus: a window's (a text field's) and the
// clipboard's, for the tests and the scenario player to read back what the Edit roles did.
#pragma once

#include <windows.h>

#include <string>

namespace tarnwick::host {

std::string windowText(HWND window);

// The clipboard's text (CF_TEXT, in the ANSI code page), empty when it holds none.
std::string clipboardText(HWND owner);

}  // namespace tarnwick::host
