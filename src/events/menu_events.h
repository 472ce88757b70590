// Turns the main window's menu messages into last-event fields and triggered conditions.
#pragma once

#include "contract/host_services.h"

namespace tarnwick {

void handleMenuMessage(RunData& rd, UINT message, WPARAM wParam, LPARAM lParam);

// The conditions and expressions of the menu events.
bool onPopupItemSelected(RunData& rd, Parameters& in);
bool onPopupCanceled(RunData& rd, Parameters& in);
bool onItemRightClicked(RunData& rd, Parameters& in);
bool onMenuBarItemSelected(RunData& rd, Parameters& in);
bool onWindowMenuItemSelected(RunData& rd, Parameters& in);
bool onItemRollover(RunData& rd, Parameters& in);
const char* lastPopupMenu(RunData& rd, Parameters& in);
int32_t lastPopupItem(RunData& rd, Parameters& in);
int32_t lastMenuBarItem(RunData& rd, Parameters& in);
int32_t lastWindowMenuItem(RunData& rd, Parameters& in);
int32_t lastPopupRightClick(RunData& rd, Parameters& in);
int32_t lastRolloverItem(RunData& rd, Parameters& in);
const char* lastRolloverMenu(RunData& rd, Parameters& in);
const char* lastPopupRCMenu(RunData& rd, Parameters& in);

}  // namespace tarnwick
