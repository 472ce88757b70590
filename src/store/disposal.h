// The one way a menu or an item leaves, whatever asked for it. Windows keeps drawing and tracking a
// shown menu until its menu loop ends, and a menu shows its brushes and bitmaps only while they
// exist, so every disposal reads, in one walk, the menus it takes away and what they show, then
// either makes it at once and releases what nothing shows any more, or, when one of those menus is
// on the screen, takes them out of the store's sight and makes it once the menu loop has ended
// (store/menus_on_screen.h). No routine calls DestroyMenu itself.
#pragma once

#include "contract/run_data.h"
#include "platform/win32.h"

#include <cstdint>
#include <optional>

namespace tarnwick {

enum class Disposal {
    Menu,        // a stored menu and every menu below it (Delete Menu, Delete All Menus, the bar that
                 // left the window, the object's end)
    Item,        // an item, with the submenu it opens and every menu below that (Delete Item)
    WindowMenu,  // the window's modified window menu, reverted (Revert Window Menu)
    FreshMenu,   // a menu just made that no record, item or screen holds yet (a failed fill)
};

// Disposes of `menu` (or of the item `at` in it) as `kind` says, and gives the failure to report:
// the Windows call that does it is judged by its result, with the code Windows gives when it leaves
// none (1401 for a menu that is gone, 1456 for an item that is not there). A disposal that waits for
// the menu loop, or waited already, and a fresh menu's, which leaves the thread error value as it
// was, give none.
std::optional<int32_t> dispose(RunData& rd, Disposal kind, HMENU menu, ItemAddress at = {});

}  // namespace tarnwick
