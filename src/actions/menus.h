// Menu creation and deletion: the routines of menus.cpp.
#pragma once

#include "contract/host_services.h"

#include <cstdint>

namespace tarnwick {

void createPopupMenu(RunData& rd, Parameters& in);
void createMenuBar(RunData& rd, Parameters& in);
void deleteMenu(RunData& rd, Parameters& in);
void deleteAllMenus(RunData& rd, Parameters& in);

}  // namespace tarnwick
