// The popup displays of one object that are running (Display Popup Menu inside TrackPopupMenuEx),
// and the destruction of stored menus, which waits while a display shows the menu.
//
// Windows tracks the shown menu until TrackPopupMenuEx returns, and the application's events run
// inside that call. Destroying the tracked menu there is left to the platform: Wine ends the
// display and TrackPopupMenuEx leaves error 1401, and changing a tracked menu from its own
// messages can fault inside Wine. So a menu being shown is destroyed only after its display.
#pragma once

#include "contract/run_data.h"

namespace tarnwick {

// One running display, kept on the stack of its Display Popup Menu call; RunData's popupDisplay is
// the innermost, and each links to the one it runs inside.
class PopupDisplay {
  public:
    PopupDisplay(RunData& rd, HMENU menu);
    // Unlinks the display, then destroys its menu if that was asked for meanwhile.
    ~PopupDisplay();
    PopupDisplay(const PopupDisplay&) = delete;
    PopupDisplay& operator=(const PopupDisplay&) = delete;

  private:
    friend BOOL destroyStoredMenu(RunData& rd, HMENU menu);

    RunData& rd_;
    HMENU menu_;
    PopupDisplay* outer_;
    bool destroyAfterwards_ = false;
};

// DestroyMenu for the actions that delete stored menus, with its result. While one of the object's
// displays shows the menu, the display is ended (EndMenu) and the menu is destroyed when the
// outermost display of it returns; the answer is then TRUE. Either way the brushes and bitmaps that
// only the destroyed menus showed are released with it.
BOOL destroyStoredMenu(RunData& rd, HMENU menu);

}  // namespace tarnwick
