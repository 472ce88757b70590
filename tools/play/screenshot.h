// Screenshots: the part of the screen that shows the menus of this thread (a popup and its open
// submenus, or a menu of the bar) with a margin of the window behind them and that window's
// top-left corner, or the main window when no menu is shown, written as a PNG file.
#pragma once

#include <windows.h>

#include <string>

namespace tarnwick::play {

// Empty on success, otherwise what went wrong. The file is named in UTF-8.
std::string writeScreenshot(HWND mainWindow, const std::string& pngFile);

}  // namespace tarnwick::play
