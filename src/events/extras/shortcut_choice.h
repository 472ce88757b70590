// What a shortcut key chooses: the item of an enabled stored menu whose accelerator text names the
// key, chosen the way the user's click would choose it.
#pragma once

#include "contract/run_data.h"
#include "platform/extras/shortcut_text.h"

namespace tarnwick {

// Looks for the key in the object's enabled menus (store order, then item order, submenus at any
// depth where they stand) and posts the first match to the main window as its choice arrives:
// WM_MENUCOMMAND with its position and the menu that holds it for a popup (MNS_NOTIFYBYPOS),
// WM_COMMAND with its identifier for the menu bar the window shows. True when the key was taken.
// The texts are read as the key comes, so a changed text counts at once.
bool chooseByShortcut(RunData& rd, KeyChord pressed);

}  // namespace tarnwick
