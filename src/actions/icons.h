// Item icons and the icon bank: the routines of icons.cpp.
#pragma once

#include "contract/host_services.h"

#include <cstdint>

namespace tarnwick {

void fromOsIcon(RunData& rd, Parameters& in);
void fromBitmapOrBank(RunData& rd, Parameters& in);
void removeItemIcon(RunData& rd, Parameters& in);
void setCheckIcons(RunData& rd, Parameters& in);
void addToBank(RunData& rd, Parameters& in);
void removeFromBank(RunData& rd, Parameters& in);
void clearBank(RunData& rd, Parameters& in);

}  // namespace tarnwick
