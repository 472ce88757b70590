// Showing a stored popup menu and closing the active one: the routines of popup.cpp.
#pragma once

#include "contract/run_data.h"
#include "store/targets.h"

#include <cstdint>

namespace tarnwick {

// Parameters 4 to 11 of Display Popup Menu, in reading order (eight integers).
struct DisplayOptions {
    int32_t horizontalAlignment;
    int32_t verticalAlignment;
    int32_t compensation;
    int32_t horizontalAnimation;
    int32_t verticalAnimation;
    int32_t rightButton;
    int32_t recurse;
    int32_t rightToLeft;
};

void displayPopupMenu(RunData& rd, StoredPopup shown, POINT at, DisplayOptions options, int32_t trayCompatible);
void closePopupMenu(RunData& rd);

}  // namespace tarnwick
