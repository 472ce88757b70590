// What is wrong with the shortcuts of a stored menu (Tarnwick with extras): the accelerator texts
// that the shortcut reader cannot read, and the keys that two enabled items name; and whether
// "Enable Shortcuts" has enabled the menu.
#pragma once

#include "contract/run_data.h"
#include "store/store.h"

namespace tarnwick {

// One line for each problem, each ended with a LF, "" when there is none. First each accelerator
// text the shortcuts cannot choose by, in item order (submenus where they stand):
//     "&Open...": Ctrl-O names no key
//     "Select &All": A types; a shortcut needs Ctrl or Alt
//     "&Tools": Ctrl+T is on an item that opens a submenu
// then each key that two or more enabled items name (neither they nor an item that opens a menu
// above them disabled), in the order of its first item, which a shortcut chooses:
//     "&Save" and "Save &As" both name Ctrl+S: "&Save" is chosen
//     "A", "B" and "C" all name Ctrl+S: "A" is chosen
const char* shortcutProblems(RunData& rd, StoredMenu& stored);

bool shortcutsAreEnabled(RunData& rd, StoredMenu& stored);

}  // namespace tarnwick
