// The stored menus whose shortcuts choose their items ("Enable Shortcuts"): each object's, by the
// records' serials, in its own state (a menu deleted and stored again under its name is a new
// record, not enabled); and the thread's one message hook, in the process's record. Only the event
// target's menus are chosen by their shortcuts (only it receives menu events), so the hook is
// wanted while the event target has an enabled menu that it still stores.
#pragma once

#include "contract/run_data.h"

#include <windows.h>

#include <cstdint>
#include <vector>

namespace tarnwick {

void setShortcutsEnabled(RunData& rd, uint32_t serial, bool enabled);
bool shortcutsEnabled(const RunData& rd, uint32_t serial);

// Drops from the object's list the menus deleted since they were enabled, in one walk of the store.
void forgetRemovedMenus(RunData& rd);

// Whether the event target has an enabled menu that it still stores. Menus deleted since they
// were enabled are dropped from its list on the way.
bool anyShortcutsEnabled();

// The thread's message hook (events/extras/shortcut_hook.h installs it), kept in the process's
// record so that the store can take it off when it removes the last enabled menu's record: a hook
// with nothing to choose would still see every message of the thread. The share
// (store/extras/extras_process.h) is made before the hook is installed (out of memory, bad_alloc
// and nothing is installed).
void keepShortcutHook(HHOOK hook);
bool shortcutHookInstalled();
void removeShortcutHook();
void removeShortcutHookWhenUnused();
// The library's unloading: the hook goes (a hook left in an unloaded DLL kills the host), and the
// tooltips' windows, whose owner outlives the library.
void endExtrasProcessAtUnload();

}  // namespace tarnwick
