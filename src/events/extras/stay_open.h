// Items that keep their menu open (Tarnwick with extras): the choice of an item whose traits say it
// stays open (store/extras/item_traits.h) toggles it and runs its events while its menu stays on
// the screen. Windows has no such item; its menu loop calls the thread's WH_MSGFILTER hook with
// MSGF_MENU for every message it is about to handle, and a message the hook takes is not handled.
// So the hook, installed while a menu of the event target's store with such an item is open, takes
// the message that would choose the item (the button released over it, Enter or Space while it is
// highlighted), and a zero-delay thread timer, which the menu loop dispatches, makes the choice once
// the message has left the queue: the choice is routed as the message the menu would have posted,
// so the item changes as a choice changes it (events/extras/self_items.h), its menu is redrawn, and
// its events run with the menu on the screen. Every other message goes on to the menu.
#pragma once

#include "contract/run_data.h"

#include <windows.h>

namespace tarnwick {

// Follows the event target's menus as they open and close (after the core followed the message):
// a menu of its store with an item that stays open installs the hook as it opens, and the hook goes
// once no such menu is open. A hook that cannot be installed is not reported: the items then close
// their menu as any other item does.
void followMenusThatStayOpen(RunData& rd, UINT message, WPARAM wParam, LPARAM lParam);

// The event target's end and the library's unloading: the hook goes, and no menu is followed.
void endMenusThatStayOpen();

}  // namespace tarnwick
