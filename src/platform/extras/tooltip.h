// The tooltip window that shows an item's help beside the highlighted item ("Show Help as
// Tooltips"): comctl32's tooltips_class32, with comctl32 loaded at run time (the DLL imports only
// KERNEL32, USER32, GDI32 and msvcrt), one tracking tool placed by the object, topmost over the
// menus.
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>

namespace tarnwick {

struct HelpTooltip {
    HWND window = nullptr;
    HMODULE library = nullptr;  // comctl32, which registered the window's class
    bool shown = false;
};

// Loads comctl32, makes the window for `owner` and adds its tool: the code of the first call that
// fails (LoadLibraryA, GetProcAddress, CreateWindowExA, TTM_ADDTOOLA), with what it made undone.
std::optional<int32_t> makeHelpTooltip(HWND owner, HelpTooltip& tooltip);

// Shows the text beside the item's rectangle (screen coordinates), or hides it. The tooltip keeps
// itself on the screen. The object's own calls: the thread error value stays.
void showHelpTooltip(HelpTooltip& tooltip, HWND owner, const char* text, const RECT& item);
void hideHelpTooltip(HelpTooltip& tooltip, HWND owner);

// Destroys the window; comctl32 is let go too unless the loader lock is held (the library's
// unloading), where FreeLibrary must not be called.
void destroyHelpTooltip(HelpTooltip& tooltip, bool underLoaderLock);

}  // namespace tarnwick
