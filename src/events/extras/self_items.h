// Items that look after themselves (Tarnwick with extras): what an item's traits
// (store/extras/item_traits.h) do when the user chooses it, before the choice's events run, and
// the Edit roles' items enabled or grayed from the focused edit control as their menu opens.
#pragma once

#include "contract/run_data.h"

#include <windows.h>

namespace tarnwick {

// A choice as the main window gets it, before the object records it: WM_MENUCOMMAND (the item's
// position and the menu that holds it) or a menu's WM_COMMAND (an identifier of the menu bar the
// window shows). An enabled item with traits toggles its check or moves its radio group's mark to
// itself, and sends its Edit command to the focused edit control when the control can carry it
// out. Every other message, and an item without traits, is left alone.
void onItemChosen(RunData& rd, UINT message, WPARAM wParam, LPARAM lParam);

// What the choice of the item at that place does by itself. A menu that is still shown (its item
// stays open) is redrawn with the item's new mark.
void itemChosenAt(HMENU menu, int position);

// Whether a user can choose the item: Windows reports no choice of a disabled item (either bit), a
// separator or an item that opens a submenu.
bool userCanChoose(const MENUITEMINFOA& info);

// Enables or grays every item of the menu that has an Edit role, from what the focused edit
// control can do (grayed when no edit control has the focus); its submenus are left to their own
// opening. As the menu opens, after its "On Menu Opening", and as a menu loop starts with it.
void freshenEditRoles(HMENU menu);

}  // namespace tarnwick
