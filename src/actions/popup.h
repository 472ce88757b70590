// Popup display: the routines of popup.cpp.
#pragma once

#include "contract/host_services.h"

#include <cstdint>

namespace tarnwick {

void displayPopupMenu(RunData& rd, Parameters& in);
void closePopupMenu(RunData& rd, Parameters& in);

}  // namespace tarnwick
