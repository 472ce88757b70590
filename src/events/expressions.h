// Queries: the routines of expressions.cpp.
#pragma once

#include "contract/host_services.h"

#include <cstdint>

namespace tarnwick {

int32_t defaultItem(RunData& rd, Parameters& in);
int32_t maxHeight(RunData& rd, Parameters& in);
int32_t excRectLeft(RunData& rd, Parameters& in);
int32_t excRectTop(RunData& rd, Parameters& in);
int32_t excRectRight(RunData& rd, Parameters& in);
int32_t excRectBottom(RunData& rd, Parameters& in);
const char* storedMenuAt(RunData& rd, Parameters& in);
const char* storedSubmenuAt(RunData& rd, Parameters& in);
int32_t totalStoredMenus(RunData& rd, Parameters& in);
int32_t totalItems(RunData& rd, Parameters& in);
int32_t grandTotalItems(RunData& rd, Parameters& in);
int32_t totalSubmenus(RunData& rd, Parameters& in);
int32_t idToPos(RunData& rd, Parameters& in);
int32_t posToId(RunData& rd, Parameters& in);
const char* itemText(RunData& rd, Parameters& in);
int32_t itemType(RunData& rd, Parameters& in);
const char* itemSubmenu(RunData& rd, Parameters& in);
int32_t itemRectLeft(RunData& rd, Parameters& in);
int32_t itemRectTop(RunData& rd, Parameters& in);
int32_t itemRectRight(RunData& rd, Parameters& in);
int32_t itemRectBottom(RunData& rd, Parameters& in);
int32_t itemAtPoint(RunData& rd, Parameters& in);
int32_t checkSpace(RunData& rd, Parameters& in);
const char* itemKeyAccelText(RunData& rd, Parameters& in);
int32_t frameToScreenX(RunData& rd, Parameters& in);
int32_t frameToScreenY(RunData& rd, Parameters& in);

}  // namespace tarnwick
