// Adding and deleting items: the routines of items.cpp.
#pragma once

#include "contract/host_services.h"

#include <cstdint>

namespace tarnwick {

void addItem(RunData& rd, Parameters& in);
void addSubmenu(RunData& rd, Parameters& in);
void addSeparator(RunData& rd, Parameters& in);
void addLineBreak(RunData& rd, Parameters& in);
void deleteItem(RunData& rd, Parameters& in);

}  // namespace tarnwick
