// Where Tarnwick with extras joins the core: a list of hooks, fixed at build time, that the core
// calls at the object's creation and end, for every main-window message of the event target, after
// records left the store, and at the library's unloading. The default build's list is empty
// (frame/fixed/extension.cpp); Tarnwick with extras' is frame/extras/extension.cpp, and its
// registrations come from frame/extras/extension_tables.h. So no core file names an extra.
#pragma once

#include "contract/run_data.h"
#include "store/object_side.h"

#include <windows.h>

#include <string>

namespace tarnwick {

// A display of Display Popup Menu that showed its menu, as it returns: the stored menu's name as
// the display began (its events may have deleted it), whether the choice's events ran, and whether
// an object closed the menu (EndMenu) while it was shown.
struct DisplayEnded {
    HMENU menu;
    std::string name;
    bool chosen;
    bool closedByApplication;
};

struct ExtensionHooks {
    // CreateRunObject, with the new side record, before any field of the record is written: out
    // of memory, bad_alloc, and the object is not made.
    void (*objectMade)(ObjectSide& side) = nullptr;
    // DestroyRunObject: first, with the object's store still there, and last, before its side
    // record goes.
    void (*objectEnding)(RunData& rd) = nullptr;
    void (*objectEnded)(RunData& rd) = nullptr;
    // A main-window message for the event target, before the core's own routing of it (so that
    // what the extras do to a chosen item is done before its events run).
    void (*menuMessage)(RunData& rd, UINT message, WPARAM wParam, LPARAM lParam) = nullptr;
    // Display Popup Menu, after its choice's events (the last thing it does: the hook may run the
    // application's events).
    void (*popupDisplayEnded)(RunData& rd, const DisplayEnded& ended) = nullptr;
    // Records left storedMenus (a deletion, a purge).
    void (*recordsRemoved)() = nullptr;
    // FreeLibrary, under the loader lock: only what is safe there.
    void (*libraryUnloaded)() = nullptr;
};

extern const ExtensionHooks kExtension;

}  // namespace tarnwick
