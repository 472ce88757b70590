// Turns the main window's menu messages into last-event fields and triggered conditions.
#pragma once

#include "frame/run_data.h"

namespace tarnwick {

void handleMenuMessage(RunData& rd, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace tarnwick
