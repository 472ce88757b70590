// The application window's menus: the routines of app_menus.cpp.
#pragma once

#include "contract/host_services.h"

#include <cstdint>

namespace tarnwick {

void loadMenuBar(RunData& rd, Parameters& in);
void loadWindowMenu(RunData& rd, Parameters& in);
void assignMenuBar(RunData& rd, Parameters& in);
void removeMenuBar(RunData& rd, Parameters& in);
void revertWindowMenu(RunData& rd, Parameters& in);

}  // namespace tarnwick
