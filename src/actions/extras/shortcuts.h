// "Enable Shortcuts": the keys that an enabled menu's accelerator texts name choose its items.
#pragma once

#include "contract/run_data.h"
#include "store/stored_menu.h"

#include <cstdint>

namespace tarnwick {

// 1 enables the stored menu's shortcuts, any other value disables them. The thread's hook is
// installed with the first enabled menu and removed with the last; a failing SetWindowsHookExA is
// reported and leaves the menu disabled.
void enableShortcuts(RunData& rd, StoredMenu& stored, int32_t enable);

}  // namespace tarnwick
