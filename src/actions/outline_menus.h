// A whole menu from one outline, the outline of a stored menu, and an outline's states put back
// into a stored menu: the routines of outline_menus.cpp (Tarnwick with extras). The outline's form
// is in store/outline.h.
#pragma once

#include "contract/run_data.h"
#include "store/targets.h"

#include <cstdint>
#include <string>

namespace tarnwick {

// Kind 1 makes a menu bar, any other value a popup menu that notifies by position.
void buildMenuFromOutline(RunData& rd, const NewMenuName& name, int32_t kind, const std::string& outline);
void applyMenuState(RunData& rd, StoredMenu& stored, const std::string& outline);

// The menu written as an outline that builds the same menu; "" when it is not stored.
const char* menuOutline(RunData& rd, MenuTarget target);
// What was wrong with the last outline that an action refused, with its line and column.
const char* outlineError(RunData& rd);

}  // namespace tarnwick
