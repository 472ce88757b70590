// The keyboard and the clipboard as a user has them: keys and text typed through SendInput (they go
// to the window with the keyboard focus, through the thread's message loop), the text of a window
// and of the clipboard read back.
#pragma once

#include "desktop_text.h"

#include <windows.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tarnwick::test {

enum ChordHeld : uint8_t { kHeldNone = 0, kHeldCtrl = 1, kHeldShift = 2, kHeldAlt = 4 };

inline INPUT keyInput(UINT key, bool release) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = static_cast<WORD>(key);
    input.ki.wScan = static_cast<WORD>(MapVirtualKeyA(key, MAPVK_VK_TO_VSC));
    input.ki.dwFlags = release ? KEYEVENTF_KEYUP : 0;
    return input;
}

// The modifiers down, the key down and up, the modifiers up.
inline void typeChord(UINT key, uint8_t held = kHeldNone) {
    const UINT modifiers[] = {VK_CONTROL, VK_SHIFT, VK_MENU};
    std::vector<INPUT> inputs;
    for (int k = 0; k < 3; ++k) {
        if (held & (1 << k)) {
            inputs.push_back(keyInput(modifiers[k], false));
        }
    }
    inputs.push_back(keyInput(key, false));
    inputs.push_back(keyInput(key, true));
    for (int k = 2; k >= 0; --k) {
        if (held & (1 << k)) {
            inputs.push_back(keyInput(modifiers[k], true));
        }
    }
    SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

// Each character as the keyboard delivers a character it has no key for (KEYEVENTF_UNICODE): the
// focused window gets it as WM_CHAR.
inline void typeText(std::string_view text) {
    std::vector<INPUT> inputs;
    for (char c : text) {
        INPUT input{};
        input.type = INPUT_KEYBOARD;
        input.ki.wScan = static_cast<unsigned char>(c);
        input.ki.dwFlags = KEYEVENTF_UNICODE;
        inputs.push_back(input);
        input.ki.dwFlags |= KEYEVENTF_KEYUP;
        inputs.push_back(input);
    }
    SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

using host::clipboardText;
using host::windowText;

inline void emptyClipboard(HWND owner) {
    if (OpenClipboard(owner)) {
        EmptyClipboard();
        CloseClipboard();
    }
}

}  // namespace tarnwick::test
