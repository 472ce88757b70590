// Giving an item of a classic menu what it does by itself when it is chosen (Tarnwick with extras):
// the routines of item_behaviour.cpp. The traits are store/extras/item_traits.h's, in the item's data.
#pragma once

#include "contract/run_data.h"
#include "store/targets.h"

#include <cstdint>

namespace tarnwick {

// Behaviour 0 none, 1 the item's check toggles, 2 its radio group's mark moves to it; Role 0 none, 1
// Undo, 2 Cut, 3 Copy, 4 Paste, 5 Delete, 6 Select All. The other trait stays as it is.
void setItemBehaviour(RunData& rd, MenuTarget target, ItemAt at, int32_t behaviour);
void setItemRole(RunData& rd, MenuTarget target, ItemAt at, int32_t role);

// Stays Open 1: choosing the item leaves its menu open (events/extras/stay_open.h); 0: it closes it.
void setItemStaysOpen(RunData& rd, MenuTarget target, ItemAt at, int32_t staysOpen);

}  // namespace tarnwick
