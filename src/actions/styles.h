// Menu style options: the routines of styles.cpp.
#pragma once

#include "contract/host_services.h"

#include <cstdint>

namespace tarnwick {

void solidColor(RunData& rd, Parameters& in);
void setAutoDismiss(RunData& rd, Parameters& in);
void setModality(RunData& rd, Parameters& in);
void setCheckmarkSpace(RunData& rd, Parameters& in);
void setMaximumHeight(RunData& rd, Parameters& in);
void setExclusionRectangle(RunData& rd, Parameters& in);
void removeExclusionRectangle(RunData& rd, Parameters& in);
void bitmapPattern(RunData& rd, Parameters& in);

}  // namespace tarnwick
