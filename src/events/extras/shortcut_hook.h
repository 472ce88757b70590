// The thread's message hook that turns shortcut keys into choices: one WH_GETMESSAGE hook on the
// host's thread while a stored menu of the event target has its shortcuts enabled.
#pragma once

#include "contract/run_data.h"

#include <windows.h>

#include <cstdint>
#include <optional>

namespace tarnwick {

// Installs the hook when a menu is enabled and none is installed, removes it when no menu is
// enabled any more. Gives the code of a failing SetWindowsHookExA, for the caller to report.
std::optional<int32_t> updateShortcutHook();

// At the object's end, first: its menus are no longer enabled, and the hook goes when no menu of
// the event target is.
void endShortcuts(RunData& rd);

}  // namespace tarnwick
