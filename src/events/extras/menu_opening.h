// "On Menu Opening" (Tarnwick with extras): a stored menu's own menu, or one of its named
// submenus, is about to be shown, and the application's event can still change its items.
#pragma once

#include "contract/run_data.h"

#include <string_view>

namespace tarnwick {

// WM_INITMENUPOPUP: records the stored menu (and submenu) that opens and triggers the condition. A
// menu that no stored menu has triggers nothing.
void onMenuOpening(RunData& rd, WPARAM wParam);

// Blank names stand for any menu and any submenu.
bool menuIsOpening(RunData& rd, std::string_view menu, std::string_view submenu);
const char* lastOpenedMenu(RunData& rd);
const char* lastOpenedSubmenu(RunData& rd);

}  // namespace tarnwick
