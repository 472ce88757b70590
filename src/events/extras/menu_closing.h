// "On Menu Closed" (Tarnwick with extras): a display of a stored popup menu, or a menu loop of a
// stored menu bar, window menu or popup, has ended, with how it ended and the menu's name.
#pragma once

#include "contract/run_data.h"
#include "store/extension.h"

#include <windows.h>

#include <cstdint>
#include <string_view>

namespace tarnwick {

// How a menu closed, as LastCloseReason() gives it.
enum class CloseReason : int32_t {
    Chosen = 0,               // an item was chosen (its events have run)
    DismissedByUser = 1,      // Escape, a click elsewhere, Alt, the window losing the focus
    ClosedByApplication = 2,  // Close Popup Menu, a deletion, an object's end (EndMenu)
};

// Display Popup Menu, after its choice's events: the event target's close of its display.
void onPopupDisplayEnded(RunData& rd, const DisplayEnded& ended);

// The main window's menu loop, followed for the event target: the stored menu the loop started
// with (WM_INITMENU names a bar or a popup the host shows, WM_INITMENUPOPUP with the window-menu flag
// the window menu), and its close once the loop has ended (the last WM_EXITMENULOOP), triggered back
// in the host's message loop, after the choice that the loop posted has run its events. Displays of
// Display Popup Menu give their own close.
void followLoopForClose(RunData& rd, UINT message, WPARAM wParam, LPARAM lParam);

// The object's end: the closes that wait for it are dropped with their timer.
void endMenuClosing(RunData& rd);

// A blank name stands for any menu.
bool menuIsClosed(RunData& rd, std::string_view menu);
int32_t lastCloseReason(RunData& rd);
const char* lastClosedMenu(RunData& rd);

}  // namespace tarnwick
