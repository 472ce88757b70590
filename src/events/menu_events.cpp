#include "events/menu_events.h"

#include "frame/ace_routines.h"

namespace tarnwick {

void handleMenuMessage(RunData&, UINT, WPARAM, LPARAM) {}

// Provisional routines: each reads its parameters and answers as when nothing is found.

bool onPopupItemSelected(RunData&, Parameters& in) {
    in.integer();
    in.text();
    return false;
}

bool onPopupCanceled(RunData&, Parameters& in) {
    in.text();
    return false;
}

bool onItemRightClicked(RunData&, Parameters& in) {
    in.integer();
    in.text();
    return false;
}

bool onMenuBarItemSelected(RunData&, Parameters& in) {
    in.integer();
    return false;
}

bool onWindowMenuItemSelected(RunData&, Parameters& in) {
    in.integer();
    return false;
}

bool onItemRollover(RunData&, Parameters& in) {
    in.integer();
    in.text();
    return false;
}

const char* lastPopupMenu(RunData&, Parameters&) {
    return kEmptyText;
}

int32_t lastPopupItem(RunData&, Parameters&) {
    return -1;
}

int32_t lastMenuBarItem(RunData&, Parameters&) {
    return -1;
}

int32_t lastWindowMenuItem(RunData&, Parameters&) {
    return -1;
}

int32_t lastPopupRightClick(RunData&, Parameters&) {
    return -1;
}

int32_t lastRolloverItem(RunData&, Parameters&) {
    return -1;
}

const char* lastRolloverMenu(RunData&, Parameters&) {
    return kEmptyText;
}

const char* lastPopupRCMenu(RunData&, Parameters&) {
    return kEmptyText;
}

}  // namespace tarnwick
