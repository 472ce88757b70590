// Screenshots: the part of the screen that shows the host's main window and every menu on the
// screen (the visible windows of this thread), with a small margin, written as a PNG file.
#pragma once

#include <windows.h>

#include <string>

namespace tarnwick::play {

// Empty on success, otherwise what went wrong.
std::string writeScreenshot(HWND mainWindow, const std::string& pngFile);

}  // namespace tarnwick::play
