// Windows' menu records as the object passes them: the ANSI forms of the 32-bit platform, with
// cbSize set and every member zero but those the caller fills for the mask.
#pragma once

#include <windows.h>

namespace tarnwick {

static_assert(sizeof(MENUITEMINFOA) == 48);
static_assert(sizeof(MENUINFO) == 28);

inline MENUITEMINFOA newItemInfo(UINT mask) {
    MENUITEMINFOA info{};
    info.cbSize = sizeof info;
    info.fMask = mask;
    return info;
}

inline MENUINFO newMenuInfo(DWORD mask) {
    MENUINFO info{};
    info.cbSize = sizeof info;
    info.fMask = mask;
    return info;
}

}  // namespace tarnwick
