// Creating and deleting stored menus: the routines of menus.cpp.
#pragma once

#include "contract/run_data.h"
#include "store/targets.h"

#include <cstdint>

namespace tarnwick {

void createPopupMenu(RunData& rd, const NewMenuName& name);
void createMenuBar(RunData& rd, const NewMenuName& name);
void deleteMenu(RunData& rd, StoredMenu& stored, int32_t deleteInMemory);
void deleteAllMenus(RunData& rd, int32_t mode);

}  // namespace tarnwick
