// A menu read as the host's editor and the tests see it: every entry of the menu and of its
// submenus, depth first, with the titles of the submenus above it.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace tarnwick::host {

// One position of a menu, as a depth-first walk meets it: a submenu's entries follow its own.
struct MenuEntry {
    std::vector<std::string> submenus;  // titles of the submenus above it, outermost first
    std::string text;                   // empty for a separator
    UINT id = 0;                        // GetMenuItemID: 0 a separator, 0xFFFFFFFF a submenu
    UINT state = 0;                     // GetMenuState by position
    bool isSeparator = false;
    bool isSubmenu = false;

    std::string path() const;  // the submenus joined with "/"; empty at the root
};

// Every entry of the menu and its submenus. Texts are read with room for 255 characters and ended
// at the count GetMenuStringA returns.
std::vector<MenuEntry> walkMenu(HMENU menu);

}  // namespace tarnwick::host
