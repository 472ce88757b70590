// Tarnwick with extras' share of the process's record (ProcessRecord::extras): the thread's hooks
// and what they follow. It is there while one of the hooks is installed or a menu it follows is
// open, and keeps the record from ending meanwhile.
#pragma once

#include <windows.h>

#include <vector>

namespace tarnwick {

struct ExtrasProcess {
    HHOOK shortcutHook = nullptr;   // WH_GETMESSAGE, while the event target has an enabled menu
    HHOOK stayOpenHook = nullptr;   // WH_MSGFILTER, while a menu of stayOpenMenus is open
    std::vector<HMENU> stayOpenMenus;  // open menus of the event target's store with an item that stays open, in the order they opened
};

// The share, made when there is none (out of memory, bad_alloc and nothing changes). Only while an
// object lives: the process's record exists then.
ExtrasProcess& extrasProcess();

// The share, or null when there is none (or no record).
ExtrasProcess* extrasProcessIfMade();

// Frees the share once it holds no hook and follows no menu.
void releaseExtrasProcessWhenUnused();

}  // namespace tarnwick
