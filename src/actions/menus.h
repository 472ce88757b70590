// Creating and deleting stored menus: the routines of menus.cpp.
#pragma once

#include "contract/run_data.h"
#include "store/targets.h"

#include <cstdint>

namespace tarnwick {

// A new menu as Create Popup Menu makes it (a popup that notifies by position) or as Create Menu Bar
// does; null when the creation failed, which has been reported and leaves no menu behind.
HMENU createMenuOrReport(RunData& rd, bool isPopup);

void createPopupMenu(RunData& rd, const NewMenuName& name);
void createMenuBar(RunData& rd, const NewMenuName& name);
void deleteMenu(RunData& rd, StoredMenu& stored, int32_t deleteInMemory);
void deleteAllMenus(RunData& rd, int32_t mode);

}  // namespace tarnwick
