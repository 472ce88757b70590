// The pointer of the X server, moved and clicked with xdotool (Wine starts it as a Unix program),
// and the menu item under a point of the screen.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

namespace tarnwick::play {

// Runs /usr/bin/xdotool with the arguments and waits for it; empty on success, else the failure.
std::string runXdotool(const std::string& arguments);

struct MenuItemAt {
    HMENU menu;
    UINT position;
};

// The item of a menu on the screen at the point: the menu window there (class #32768) tells its
// menu with MN_GETHMENU, and MenuItemFromPoint finds the position.
std::optional<MenuItemAt> menuItemAt(POINT point);

}  // namespace tarnwick::play
