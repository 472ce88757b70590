// Changing one existing item: the routines of item_state.cpp.
#pragma once

#include "contract/run_data.h"
#include "store/targets.h"

#include <cstdint>
#include <string>

namespace tarnwick {

// Set Radio Check's item and the first and last of its group, read as four integers: the item, the
// first, the last, and the "Position Method for Previous 3 (0=Identifier, 1=Position)" that
// addresses the item and says what the ends are.
struct RadioGroupItem {
    ItemAddress at;
    int32_t first;
    int32_t last;
};

void setDefaultItem(RunData& rd, ItemAt at, MenuTarget target);
void setText(RunData& rd, ItemAt at, const std::string& text, const std::string& accelerator, MenuTarget target);
void setId(RunData& rd, ItemAt at, int32_t identifier, MenuTarget target);
void setEnabled(RunData& rd, ItemAt at, int32_t state, MenuTarget target);
void setCheck(RunData& rd, ItemAt at, int32_t check, MenuTarget target);
void setRadioCheck(RunData& rd, RadioGroupItem radio, MenuTarget target);
void setHighlight(RunData& rd, ItemAt at, int32_t highlight, MenuTarget target);

}  // namespace tarnwick
