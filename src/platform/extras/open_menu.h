// The calls on a popup menu that is on the screen, through the window that shows it (class
// #32768), which MN_GETHMENU names: the item under the pointer, the highlighted item, a redraw.
// They are the object's own reads and leave the thread error value as they found it.
#pragma once

#include <windows.h>

#include <optional>

namespace tarnwick {

struct OpenItem {
    HMENU menu;
    int position;
};

// The item of a shown popup under the point (screen coordinates): the popup window there, its menu
// and the item MenuItemFromPoint finds in it. Nothing when no popup is there, or no item.
std::optional<OpenItem> openItemAt(POINT point);

// The item the keyboard is on: the highlighted item (MF_HILITE) of the topmost popup window that has
// one. A submenu opens above its menu, and the menus below the one the keyboard is in highlight the
// items that open the next; a popup opened with nothing highlighted leaves the keyboard in the menu
// below it. Any popup of the thread counts, also one of a menu loop the object did not start.
std::optional<OpenItem> highlightedOpenItem();

// Paints the window that shows the menu again at once: Windows redraws an open popup only when its
// highlight moves, so a check changed meanwhile would not show. Nothing when no window shows it.
void redrawOpenMenu(HMENU menu);

}  // namespace tarnwick
