// Item state: the routines of item_state.cpp.
#pragma once

#include "contract/host_services.h"

#include <cstdint>

namespace tarnwick {

void setDefaultItem(RunData& rd, Parameters& in);
void setText(RunData& rd, Parameters& in);
void setId(RunData& rd, Parameters& in);
void setEnabled(RunData& rd, Parameters& in);
void setCheck(RunData& rd, Parameters& in);
void setRadioCheck(RunData& rd, Parameters& in);
void setHighlight(RunData& rd, Parameters& in);

}  // namespace tarnwick
