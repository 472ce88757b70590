// Menu-wide options: the routines of styles.cpp.
#pragma once

#include "contract/run_data.h"
#include "store/targets.h"

#include <cstdint>
#include <string>

namespace tarnwick {

// Parameters after rd follow the order in which the host's parameters are read, so swapping two
// int32_t ones would still compile but exchange their values.
void solidColor(RunData& rd, MenuTarget target, int32_t colour, int32_t applyToSubmenus);
void setAutoDismiss(RunData& rd, StoredPopup popup, int32_t choice);
void setModality(RunData& rd, StoredMenu& stored, int32_t choice);
void setCheckmarkSpace(RunData& rd, MenuTarget target, int32_t choice, int32_t applyToSubmenus);
void setMaximumHeight(RunData& rd, MenuTarget target, int32_t height, int32_t applyToSubmenus);
// The sides come from four host integers in the order left, top, right, bottom.
void setExclusionRectangle(RunData& rd, StoredPopup popup, RECT sides);
void removeExclusionRectangle(RunData& rd, StoredPopup popup);
void bitmapPattern(RunData& rd, MenuTarget target, const std::string& path, int32_t applyToSubmenus);

}  // namespace tarnwick
