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

// The position of the menu's highlighted item (MF_HILITE), or nothing.
std::optional<int> highlightedItem(HMENU menu);

// Paints the window that shows the menu again at once: Windows redraws an open popup only when its
// highlight moves, so a check changed meanwhile would not show. Nothing when no window shows it.
void redrawOpenMenu(HMENU menu);

}  // namespace tarnwick
