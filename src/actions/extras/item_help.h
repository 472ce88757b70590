// The help texts of items and the tooltip that shows them (Tarnwick with extras): the routines of
// item_help.cpp. The texts are kept as store/extras/item_help.h says; the highlighted item's help is
// followed by events/extras/rollover_help.h.
#pragma once

#include "contract/run_data.h"
#include "store/store.h"
#include "store/targets.h"

#include <cstdint>
#include <string>

namespace tarnwick {

// An empty text takes the item's help away.
void setItemHelp(RunData& rd, MenuTarget target, ItemAt at, const std::string& text);
// Show 1 shows the help of the stored menu's items (its submenus' too) in a tooltip beside the
// highlighted item, any other value stops it. The tooltip window is made by the first Show 1.
void showHelpAsTooltips(RunData& rd, StoredMenu& stored, int32_t show);

// The item's help, or "" when it has none.
const char* itemHelp(RunData& rd, MenuTarget target, ItemAt at);
const char* lastRolloverHelp(RunData& rd);

// At the object's end: its tooltip window goes, and comctl32 with it. (At the library's unloading
// the process's record has the windows destroyed: store/extras/shortcut_menus.h.)
void endHelpTooltip(RunData& rd);

}  // namespace tarnwick
