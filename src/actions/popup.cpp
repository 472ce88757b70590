// Showing a stored popup menu and closing the active one. The user's choice is posted to the main
// window as a menu message; the display takes it from the queue and hands it to the event routing,
// so the choice's condition is triggered before Display Popup Menu returns.
#include "actions/popup.h"

#include "contract/host_services.h"
#include "events/menu_events.h"
#include "store/errors.h"
#include "store/extension.h"
#include "store/menus_on_screen.h"
#include "store/store.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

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
// Gives the display's failure.
std::optional<int32_t> trackShown(RunData& rd, HMENU menu, UINT flags, POINT at, std::optional<TPMPARAMS> exclusion) {
    const PopupDisplay display(menu);
    const HWND owner = mainWindow(rd);
    TPMPARAMS* params = exclusion ? &*exclusion : nullptr;
    // Judged by its result alone: after a display that worked the thread error value may hold
    // anything (Windows can leave 1401 there). A menu with no items is not shown and leaves no code,
    // so it is reported as a parameter Windows could not use.
    return failureOfCall(ERROR_INVALID_PARAMETER,
                         [&] { return TrackPopupMenuEx(menu, flags, at.x, at.y, owner, params); });
}

// Whether `menu` is `tree` or a menu below it.
bool isInTree(HMENU tree, HMENU menu) {
    const std::vector<HMENU> menus = menusOfTree(tree);
    return std::find(menus.begin(), menus.end(), menu) != menus.end();
}

// The menu posts its choice to the owner as WM_MENUCOMMAND when it closes, with the menu that
// holds the item (the shown one or one below it): left in the queue, the choice would wait for the
// host's next pump, by when the application may have deleted the menu or moved its items (the
// message carries a position). So the first WM_MENUCOMMAND waiting for the owner, when it comes
// from the shown menu, is taken and routed as WindowProc routes it; every other message stays.
// Tells whether there was a choice.
bool handleChoiceOf(HMENU shown, HWND owner) {
    MSG choice{};
    {
        const ThreadErrorKeeper keeper;  // reads of the object's own
        if (!PeekMessageA(&choice, owner, WM_MENUCOMMAND, WM_MENUCOMMAND, PM_NOREMOVE)) {
            return false;
        }
        if (!isInTree(shown, reinterpret_cast<HMENU>(choice.lParam)) ||
            !PeekMessageA(&choice, owner, WM_MENUCOMMAND, WM_MENUCOMMAND, PM_REMOVE)) {
            return false;
        }
    }
    routeMenuMessage(choice.message, choice.wParam, choice.lParam);
    return true;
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
    DisplayEnded ended{menu, kExtension.popupDisplayEnded ? shown->name : std::string(), false, false};

    // A notification-area icon's menu closes when the user clicks elsewhere only if the owner is
    // in the foreground, and opens again only after the owner has handled a message.
    if (trayMode) {
        SetForegroundWindow(window);
    }
    const uint32_t closesBefore = closesByObjects();
    if (reportIfFailed(rd, trackShown(rd, menu, displayFlags(options), at, exclusion))) {
        return;  // nothing was shown, so nothing was chosen
    }
    ended.closedByApplication = closesByObjects() != closesBefore;
    ended.chosen = handleChoiceOf(menu, window);
    if (trayMode) {
        reportIfFailed(rd, failureByThreadError([window] { PostMessageA(window, WM_NULL, 0, 0); }));
    }
    if (kExtension.popupDisplayEnded) {
        kExtension.popupDisplayEnded(rd, ended);  // the last step: the application's events run there
    }
}

// EndMenu fails without a code only when no menu is open: there is nothing to close, and nothing
// is reported. A code it leaves is reported.
void closePopupMenu(RunData& rd) {
    constexpr int32_t kNothingToClose = 0;
    const std::optional<int32_t> failure = failureOfCall(kNothingToClose, [] { return closeMenusOnScreen(); });
    if (failure != kNothingToClose) {
        reportIfFailed(rd, failure);
    }
}

}  // namespace tarnwick
