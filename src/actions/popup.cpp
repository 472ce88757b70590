// Showing a stored popup menu and closing the active one. The user's choice is not returned here:
// it reaches the main window as a menu message, which the event routing turns into a condition.
#include "actions/popup.h"

#include "store/errors.h"
#include "store/menus_on_screen.h"
#include "store/store.h"

#include <optional>
#include <string>

namespace tarnwick {
namespace {

static_assert(sizeof(TPMPARAMS) == 20);

// One row of the flags table: the exact value of a parameter that adds a flag.
struct FlagRule {
    int32_t DisplayOptions::*option;
    int32_t value;
    UINT flag;
};

constexpr FlagRule kFlagRules[] = {
    {&DisplayOptions::horizontalAlignment, 1, TPM_CENTERALIGN},
    {&DisplayOptions::horizontalAlignment, 2, TPM_RIGHTALIGN},
    {&DisplayOptions::verticalAlignment, 1, TPM_VCENTERALIGN},
    {&DisplayOptions::verticalAlignment, 2, TPM_BOTTOMALIGN},
    {&DisplayOptions::compensation, 1, TPM_VERTICAL},
    {&DisplayOptions::horizontalAnimation, 1, TPM_HORPOSANIMATION},
    {&DisplayOptions::horizontalAnimation, 2, TPM_HORNEGANIMATION},
    {&DisplayOptions::verticalAnimation, 1, TPM_VERPOSANIMATION},
    {&DisplayOptions::verticalAnimation, 2, TPM_VERNEGANIMATION},
    {&DisplayOptions::rightButton, 1, TPM_RIGHTBUTTON},
    {&DisplayOptions::recurse, 1, TPM_RECURSE},
    {&DisplayOptions::rightToLeft, 1, TPM_LAYOUTRTL},
};

// Values outside a parameter's range add nothing, so 0 stands for left, top and horizontal.
// TPM_RETURNCMD and TPM_NONOTIFY are never set: the choice must reach the main window.
UINT displayFlags(const DisplayOptions& options) {
    UINT flags = 0;
    for (const FlagRule& rule : kFlagRules) {
        if (options.*rule.option == rule.value) {
            flags |= rule.flag;
        }
    }
    if (!(flags & (TPM_HORPOSANIMATION | TPM_HORNEGANIMATION | TPM_VERPOSANIMATION | TPM_VERNEGANIMATION))) {
        flags |= TPM_NOANIMATION;
    }
    return flags;
}

// Tracks the menu. Whether it is open ("Popup is Open") follows from the messages that open and
// close it, since a modeless menu stays on the screen after TrackPopupMenuEx returns on Windows.
// Gives the failure the thread error value shows.
std::optional<int32_t> trackShown(RunData& rd, HMENU menu, UINT flags, POINT at, std::optional<TPMPARAMS> exclusion) {
    const PopupDisplay display(menu);
    const HWND owner = mainWindow(rd);
    TPMPARAMS* params = exclusion ? &*exclusion : nullptr;
    return failureByThreadError([&] { TrackPopupMenuEx(menu, flags, at.x, at.y, owner, params); });
}

}  // namespace

void displayPopupMenu(RunData& rd, StoredPopup shown, POINT at, DisplayOptions options, int32_t trayCompatible) {
    const bool trayMode = trayCompatible == 1;
    POINT cursor{};
    GetCursorPos(&cursor);
    if (at.x < 0) {
        at.x = cursor.x;
    }
    if (at.y < 0) {
        at.y = cursor.y;
    }
    std::optional<TPMPARAMS> exclusion;
    if (shown->hasExclusionRect) {
        exclusion = TPMPARAMS{sizeof(TPMPARAMS), shown->exclusionRect};
    }
    // Copied: the window procedure runs from here on, and with it the application's events.
    const HMENU menu = shown->menu;
    const HWND window = mainWindow(rd);

    // A notification-area icon's menu closes when the user clicks elsewhere only if the owner is
    // in the foreground, and opens again only after the owner has handled a message.
    if (trayMode) {
        SetForegroundWindow(window);
    }
    if (reportIfFailed(rd, trackShown(rd, menu, displayFlags(options), at, exclusion))) {
        return;
    }
    if (trayMode) {
        reportIfFailed(rd, failureByThreadError([window] { PostMessageA(window, WM_NULL, 0, 0); }));
    }
}

void closePopupMenu(RunData& rd) {
    reportIfFailed(rd, failureByResult(EndMenu()));
}

}  // namespace tarnwick
