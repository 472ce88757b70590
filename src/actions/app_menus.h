// The application window's menus: the routines of app_menus.cpp.
#pragma once

#include "contract/run_data.h"
#include "store/targets.h"

#include <cstdint>

namespace tarnwick {

void loadMenuBar(RunData& rd, const NewMenuName& name);
void loadWindowMenu(RunData& rd, const NewMenuName& name);
void assignMenuBar(RunData& rd, StoredMenuBar bar, int32_t option);
void removeMenuBar(RunData& rd, int32_t option);
void revertWindowMenu(RunData& rd);

}  // namespace tarnwick
