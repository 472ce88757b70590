// What a shortcut key chooses: the item of an enabled stored menu whose accelerator text names the
// key, chosen the way the user's click would choose it.
#pragma once

#include "contract/run_data.h"
#include "platform/extras/shortcut_text.h"
#include "store/extras/shortcut_index.h"

namespace tarnwick {

// The object's index of the shortcut keys of its enabled menus (store/extras/shortcut_index.h),
// read again from the menus when something may have changed them since it was read: menus deleted
// since they were enabled leave the object's list on the way.
const ShortcutIndex& currentShortcutIndex(RunData& rd);

// Whether an item of the index names the key code, with any modifiers, and with those modifiers:
// no Windows call.
bool indexNamesKey(const ShortcutIndex& index, UINT key);
bool indexNames(const ShortcutIndex& index, KeyChord pressed);

// Looks for the key in the object's enabled menus (store order, then item order, submenus at any
// depth where they stand) and posts the first match that the user could choose now to the main
// window as its choice arrives: WM_MENUCOMMAND with its position and the menu that holds it for a
// popup (MNS_NOTIFYBYPOS), WM_COMMAND with its identifier for the menu bar the window shows. True
// when the key was taken. The items the index names are read again: their states count at once,
// and an item that is no longer where the index found it, or whose text names another key now,
// has the index read again before the search goes on.
bool chooseByShortcut(RunData& rd, KeyChord pressed);

}  // namespace tarnwick
