// The stored menus whose shortcuts choose their items ("Enable Shortcuts"), for every living
// object. RunData has no room left, so the DLL keeps them in a list of its own, by object and by
// the stored menus' serials (a menu deleted and stored again under its name is a new record, not
// enabled). Only the host's one thread touches the list.
#pragma once

#include "contract/run_data.h"

#include <windows.h>

#include <cstdint>

namespace tarnwick {

void setShortcutsEnabled(RunData& rd, uint32_t serial, bool enabled);
bool shortcutsEnabled(const RunData& rd, uint32_t serial);

// At the object's end: none of its menus is enabled any more.
void forgetShortcuts(const RunData& rd);

// Whether some living object has an enabled menu that it still stores. Menus deleted since they
// were enabled are dropped from the list on the way.
bool anyShortcutsEnabled();

// The thread's message hook (events/shortcut_hook.h installs it), kept here so that the store can
// take it off when it removes the last enabled menu's record: a hook with nothing to choose would
// still see every message of the thread.
void keepShortcutHook(HHOOK hook);
bool shortcutHookInstalled();
void removeShortcutHook();  // also at the DLL's detach: a hook left in an unloaded DLL kills the host
void removeShortcutHookWhenUnused();

}  // namespace tarnwick
