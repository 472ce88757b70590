/*
 * Turns a screen point into injected mouse input, or into the menu item shown there. Both
 * functions take a point in screen pixels and keep no state; a failure comes back as a text from
 * the one and as an empty optional from the other.
 */
#include "pointer.h"

#include <cstring>

namespace tarnwick::play {
namespace {

constexpr char kMenuWindowClass[] = "#32768";

}  // namespace

std::string pointerTo(POINT point, Button button) {
    // Absolute coordinates run from 0 to 65535 over the primary screen.
    const int width = GetSystemMetrics(SM_CXSCREEN);
    const int height = GetSystemMetrics(SM_CYSCREEN);
    INPUT inputs[3] = {};
    for (INPUT& input : inputs) {
        input.type = INPUT_MOUSE;
        // The last pixel maps to the end of the range: on a screen 1920 wide, x 1919 gives 65535
        // and x 0 gives 0.
        input.mi.dx = MulDiv(point.x, 65535, width - 1);
        input.mi.dy = MulDiv(point.y, 65535, height - 1);
    }
    inputs[0].mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    UINT count = 1;
    if (button != Button::None) {
        // Without MOUSEEVENTF_MOVE the press and release ignore their coordinates and happen where
        // the first event put the pointer.
        inputs[1].mi.dwFlags = button == Button::Left ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_RIGHTDOWN;
        inputs[2].mi.dwFlags = button == Button::Left ? MOUSEEVENTF_LEFTUP : MOUSEEVENTF_RIGHTUP;
        count = 3;
    }
    if (SendInput(count, inputs, sizeof(INPUT)) != count) {
        return "SendInput failed (error " + std::to_string(GetLastError()) + ")";
    }
    return {};
}

std::optional<MenuItemAt> menuItemAt(POINT point) {
    HWND window = WindowFromPoint(point);
    char className[16] = {};
    if (!window || !GetClassNameA(window, className, sizeof className) || std::strcmp(className, kMenuWindowClass)) {
        return std::nullopt;
    }
    auto menu = reinterpret_cast<HMENU>(SendMessageA(window, MN_GETHMENU, 0, 0));
    if (!menu) {
        return std::nullopt;
    }
    const int position = MenuItemFromPoint(nullptr, menu, point);
    // The point can be on the menu window but on no item, such as its border.
    if (position < 0) {
        return std::nullopt;
    }
    return MenuItemAt{menu, static_cast<UINT>(position)};
}

}  // namespace tarnwick::play
