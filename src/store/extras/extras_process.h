// Tarnwick with extras' share of the process's record (ProcessRecord::extras): the thread's hooks
// and what they follow, and the help tooltips. It is there while one of the hooks is installed, a
// menu it follows is open, a choice it took waits or a tooltip lives, and keeps the record from
// ending meanwhile.
#pragma once

#include "platform/extras/open_menu.h"

#include <windows.h>

#include <vector>

namespace tarnwick {

struct ExtrasProcess {
    HHOOK shortcutHook = nullptr;        // WH_GETMESSAGE, while the event target has an enabled menu
    HHOOK stayOpenHook = nullptr;        // WH_MSGFILTER, while a menu of stayOpenMenus is open
    std::vector<HMENU> stayOpenMenus;    // open menus of the event target's store with an item that stays open
    std::vector<OpenItem> takenChoices;  // choices of such items the hook took, to be made in this order
    UINT_PTR choicesTimer = 0;           // the thread timer that makes them
    std::vector<HWND> tooltipWindows;    // the objects' help tooltips, destroyed at the library's unloading
};

// The share, made when there is none (out of memory, bad_alloc and nothing changes). Only while an
// object lives: the process's record exists then.
ExtrasProcess& extrasProcess();

// The share, or null when there is none (or no record).
ExtrasProcess* extrasProcessIfMade();

// Frees the share once it holds no hook and no tooltip, follows no menu and no choice waits.
void releaseExtrasProcessWhenEmpty();

}  // namespace tarnwick
