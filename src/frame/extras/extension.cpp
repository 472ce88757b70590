// Tarnwick with extras' hooks into the core (store/extension.h): its state beside each object, the
// opening of a stored menu, and the shortcut hook, which goes with the last enabled menu.
#include "store/extension.h"
#include "events/extras/menu_opening.h"
#include "events/extras/shortcut_hook.h"
#include "store/extras/extras_object.h"
#include "store/extras/shortcut_menus.h"
#include "store/process.h"

namespace tarnwick {
namespace {

// A menu about to open is where the host and the application's events set its items' states and
// texts: the shortcut keys are read again after it.
void onMenuMessage(RunData& rd, UINT message, WPARAM wParam, LPARAM) {
    if (message == WM_INITMENU || message == WM_INITMENUPOPUP) {
        menuMayHaveChanged();
    }
    if (message == WM_INITMENUPOPUP) {
        onMenuOpening(rd, wParam);
    }
}

}  // namespace

const ExtensionHooks kExtension{
    .objectMade = makeExtrasOf,
    .objectEnding = endShortcuts,
    .objectEnded = releaseExtrasOf,
    .menuMessage = onMenuMessage,
    .recordsRemoved = removeShortcutHookWhenUnused,
    .libraryUnloaded = removeShortcutHook,
};

}  // namespace tarnwick
