// A whole menu from one outline, the outline of a stored menu, and an outline's states put back
// into a stored menu: the routines of outline_menus.cpp (Tarnwick with extras). The outline's form
// is in store/outline.h.
#pragma once

#include "contract/run_data.h"
#include "store/targets.h"

#include <cstdint>
#include <string>

namespace tarnwick {

// Both take the menu's name as it is and find it themselves: they clear the outline error first, so
// that an "On Error" event of any of their reports reads no older outline's fault.
// Kind 1 makes a menu bar, any other value a popup menu that notifies by position.
void buildMenuFromOutline(RunData& rd, const std::string& name, int32_t kind, const std::string& outline);
void applyMenuState(RunData& rd, const std::string& menuName, const std::string& outline);
// Replaces the items of the stored menu, or of its named submenu, with the outline's, keeping the
// menu's handle: the old items go as Delete Item makes them go, the new submenus are registered as a
// build registers them. Takes the names as they are, as the two above do.
void fillMenuFromOutline(RunData& rd,
                         const std::string& menuName,
                         const std::string& submenuName,
                         const std::string& outline);

// The menu written as an outline that builds the same menu; "" when it is not stored.
const char* menuOutline(RunData& rd, MenuTarget target);
// What was wrong with the outline of the last Build Menu from Outline or Apply Menu State, with its
// line and column; empty when that action's outline was not at fault.
const char* outlineError(RunData& rd);

}  // namespace tarnwick
