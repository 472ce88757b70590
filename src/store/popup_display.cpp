#include "store/popup_display.h"

#include "store/errors.h"
#include "store/gdi_objects.h"

namespace tarnwick {

PopupDisplay::PopupDisplay(RunData& rd, HMENU menu) : rd_(rd), menu_(menu), outer_(rd.popupDisplay) {
    rd_.popupDisplay = this;
}

PopupDisplay::~PopupDisplay() {
    rd_.popupDisplay = outer_;
    if (destroyAfterwards_) {
        const ThreadErrorKeeper keeper;
        destroyMenuReleasingUnshown(rd_, menu_);  // the deletion that asked for it has already succeeded
    }
}

BOOL destroyStoredMenu(RunData& rd, HMENU menu) {
    PopupDisplay* outermost = nullptr;
    for (PopupDisplay* display = rd.popupDisplay; display; display = display->outer_) {
        if (display->menu_ == menu) {
            outermost = display;
        }
    }
    if (!outermost) {
        return destroyMenuReleasingUnshown(rd, menu);
    }
    if (!outermost->destroyAfterwards_) {
        outermost->destroyAfterwards_ = true;
        const ThreadErrorKeeper keeper;
        EndMenu();  // the menu leaves the screen as it leaves the store
    }
    return TRUE;
}

}  // namespace tarnwick
