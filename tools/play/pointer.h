// The pointer, moved and clicked through SendInput, and the menu item under a point of the screen.
// SendInput queues the events before it returns, so the next step finds them played; xdotool,
// started as a Unix program, would run on its own, since Wine gives no handle to wait for it.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

namespace tarnwick::play {

enum class Button { None, Left, Right };

// Moves the pointer to the point and presses and releases the button there; empty on success,
// else the failure.
std::string pointerTo(POINT point, Button button);

struct MenuItemAt {
    HMENU menu;
    UINT position;
};

// The item of a menu on the screen at the point: the menu window there (class #32768) tells its
// menu with MN_GETHMENU, and MenuItemFromPoint finds the position.
std::optional<MenuItemAt> menuItemAt(POINT point);

}  // namespace tarnwick::play
