// Adding and deleting items: the routines of items.cpp.
#pragma once

#include "contract/run_data.h"
#include "store/targets.h"

#include <cstdint>
#include <string>

namespace tarnwick {

// Declares inserting and deleting menu items; addSubmenu also enters its new popup in the stored
// menu's submenu table, from which deleteItem purges entries whose menus went with the item.
void addItem(RunData& rd,
             int32_t identifier,
             const std::string& text,
             MenuTarget target,
             ItemAtNonZeroByPosition at,
             const std::string& accelerator);
void addSubmenu(RunData& rd,
                int32_t identifier,
                const std::string& submenuNameOfNew,
                const std::string& text,
                MenuTarget target,
                ItemAt at);
void addSeparator(RunData& rd, int32_t identifier, MenuTarget target, ItemAt at);
void addLineBreak(RunData& rd, int32_t identifier, MenuTarget target, ItemAtNonZeroByPosition at, int32_t style);
// What the item shows is collected before the deletion, because afterwards the item can no longer
// be read.
void deleteItem(RunData& rd, ItemAtNonZeroByPosition at, MenuTarget target);

}  // namespace tarnwick
