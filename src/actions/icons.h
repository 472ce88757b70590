// Item icons and the icon bank: the routines of icons.cpp.
#pragma once

#include "contract/run_data.h"
#include "store/targets.h"

#include <cstdint>
#include <string>

namespace tarnwick {

// Declares two groups of routines around one RunData: those taking an ItemAt and a MenuTarget
// address a single menu item, while the bank routines are given neither.
void fromOsIcon(RunData& rd, int32_t icon, ItemAt at, MenuTarget target);
void fromBitmapOrBank(RunData& rd, const std::string& source, ItemAt at, MenuTarget target, int32_t transparency);
void removeItemIcon(RunData& rd, ItemAt at, MenuTarget target);
// One transparency value covers both paths, so a call cannot give them different ones.
void setCheckIcons(RunData& rd,
                   const std::string& checkedPath,
                   const std::string& uncheckedPath,
                   ItemAt at,
                   MenuTarget target,
                   int32_t transparency);
void addToBank(RunData& rd, const std::string& path, int32_t transparency);
void removeFromBank(RunData& rd, int32_t slot);
void clearBank(RunData& rd);

}  // namespace tarnwick
