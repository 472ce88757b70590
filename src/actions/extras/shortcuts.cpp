#include "actions/extras/shortcuts.h"

#include "events/extras/shortcut_hook.h"
#include "store/errors.h"
#include "store/extras/shortcut_menus.h"

namespace tarnwick {

void enableShortcuts(RunData& rd, StoredMenu& stored, int32_t enable) {
    const uint32_t serial = stored.serial;
    setShortcutsEnabled(rd, serial, enable == 1);
    if (const std::optional<int32_t> failure = updateShortcutHook()) {
        setShortcutsEnabled(rd, serial, false);
        reportError(rd, *failure);
    }
}

}  // namespace tarnwick
