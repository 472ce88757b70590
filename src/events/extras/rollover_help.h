// The help of the highlighted item (Tarnwick with extras): LastRolloverHelp$ and the tooltip of
// "Show Help as Tooltips", followed from the WM_MENUSELECT that "On Item Rollover" reads.
#pragma once

#include "contract/run_data.h"

#include <windows.h>

namespace tarnwick {

// WM_MENUSELECT in a stored menu of the event target or one of its named submenus gives the item's
// help, and shows it beside the item when the stored menu shows its help as tooltips; any other
// item, a menu of no stored menu, the closing WM_MENUSELECT and WM_EXITMENULOOP give none and hide
// the tooltip. A submenu that closes (WM_UNINITMENUPOPUP) gives back the help of its opener. Before "On Item Rollover"
// runs, so that its event reads the item's help.
void followRolloverHelp(RunData& rd, UINT message, WPARAM wParam, LPARAM lParam);

// Another object has become the event target: this one follows no highlight any more, so its help
// and its tooltip go as if its menu had closed (it will not see that close).
void stopFollowingRolloverHelp(RunData& rd);

}  // namespace tarnwick
