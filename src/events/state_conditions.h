// State conditions: the routines of state_conditions.cpp.
#pragma once

#include "contract/host_services.h"

#include <cstdint>

namespace tarnwick {

bool menuExists(RunData& rd, Parameters& in);
bool submenuExists(RunData& rd, Parameters& in);
bool menuIsPopup(RunData& rd, Parameters& in);
// Looks only at the first stored menu of the name, so among duplicates it can be false where
// menuIsPopup, which tries them all, is true.
bool menuAutoDismisses(RunData& rd, Parameters& in);
bool menuIsModeless(RunData& rd, Parameters& in);
// False also for an item that is not found, so a false answer alone does not prove it disabled.
bool itemIsEnabled(RunData& rd, Parameters& in);
bool itemIsChecked(RunData& rd, Parameters& in);
bool itemIcon(RunData& rd, Parameters& in);
// False while the item uses the default check mark, as hbmpChecked is then null.
bool checkedIcon(RunData& rd, Parameters& in);
bool uncheckedIcon(RunData& rd, Parameters& in);
bool popupIsOpen(RunData& rd, Parameters& in);

}  // namespace tarnwick
