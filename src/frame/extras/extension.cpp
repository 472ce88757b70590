// Tarnwick with extras' hooks into the core (store/extension.h): its state beside each object, the
// opening and the close of a stored menu, the items that look after themselves and those that keep
// their menu open, the highlighted item's help and its tooltip, and the shortcut hook, which goes
// with the last enabled menu.
#include "store/extension.h"
#include "actions/extras/item_help.h"
#include "events/extras/menu_closing.h"
#include "events/extras/menu_opening.h"
#include "events/extras/rollover_help.h"
#include "events/extras/self_items.h"
#include "events/extras/shortcut_hook.h"
#include "events/extras/stay_open.h"
#include "store/extras/extras_object.h"
#include "store/extras/shortcut_menus.h"
#include "store/process.h"

namespace tarnwick {
namespace {

// A menu that opens gets its event, then its Edit roles' states, so that they hold whatever the
// event did; the menu a loop starts with (the bar, whose own items no WM_INITMENUPOPUP names) gets
// the states too. A menu about to open is where the host and the events set its items' states and
// texts, so the shortcut keys are read again after it. A chosen item changes itself before the core
// records the choice and runs its events. The menus whose items stay open are followed as they open
// (after their event, which may give an item that trait) and close.
void onMenuMessage(RunData& rd, UINT message, WPARAM wParam, LPARAM lParam) {
    followRolloverHelp(rd, message, wParam, lParam);
    followLoopForClose(rd, message, wParam, lParam);
    if (message == WM_INITMENU || message == WM_INITMENUPOPUP) {
        menuMayHaveChanged();
    }
    if (message == WM_INITMENUPOPUP) {
        onMenuOpening(rd, wParam);
        freshenEditRoles(reinterpret_cast<HMENU>(wParam));
        followMenusThatStayOpen(rd, message, wParam, lParam);
    } else if (message == WM_INITMENU) {
        freshenEditRoles(reinterpret_cast<HMENU>(wParam));
    } else {
        followMenusThatStayOpen(rd, message, wParam, lParam);
        onItemChosen(rd, message, wParam, lParam);
    }
}

// The new object becomes the event target once it is made: the one before follows the highlight no
// more.
void onObjectMade(ObjectSide& side) {
    makeExtrasOf(side);
    if (RunData* previous = eventTarget()) {
        stopFollowingRolloverHelp(*previous);
    }
}

// Its shortcut menus first, then its tooltip, the closes that wait for it and the menus that stay
// open. Those are the event target's, which the core has let go of when it is the one ending: the
// end of another object leaves them.
void onObjectEnding(RunData& rd) {
    endShortcuts(rd);
    endHelpTooltip(rd);
    endMenuClosing(rd);
    if (!eventTarget()) {
        endMenusThatStayOpen();
    }
}

// Under the loader lock: a hook or a timer left in an unloaded DLL would be called into nothing.
void onLibraryUnloaded() {
    endExtrasProcessAtUnload();
    endMenusThatStayOpen();
}

}  // namespace

const ExtensionHooks kExtension{
    .objectMade = onObjectMade,
    .objectEnding = onObjectEnding,
    .objectEnded = releaseExtrasOf,
    .menuMessage = onMenuMessage,
    .popupDisplayEnded = onPopupDisplayEnded,
    .recordsRemoved = removeShortcutHookWhenUnused,
    .libraryUnloaded = onLibraryUnloaded,
};

}  // namespace tarnwick
