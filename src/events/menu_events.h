// Turns the main window's menu messages into last-event fields and triggered conditions.
#pragma once

#include "contract/run_data.h"

#include <cstdint>
#include <string_view>

namespace tarnwick {

// A menu message of the main window handled for the event target, as WindowProc handles it; Display
// Popup Menu passes the choice it takes from the queue here too. Nothing without a target, and an
// event that runs out of memory while copying a name is dropped.
void routeMenuMessage(UINT message, WPARAM wParam, LPARAM lParam);

// The conditions of the menu events, which compare their parameters with the last-event fields.
// The expressions that give those fields are the registration's field forms.
bool onPopupItemSelected(RunData& rd, int32_t item, std::string_view menu);
bool onPopupCanceled(RunData& rd, std::string_view menu);
bool onItemRightClicked(RunData& rd, int32_t item, std::string_view menu);
bool onMenuBarItemSelected(RunData& rd, int32_t item);
bool onWindowMenuItemSelected(RunData& rd, int32_t item);
bool onItemRollover(RunData& rd, int32_t item, std::string_view menu);

}  // namespace tarnwick
