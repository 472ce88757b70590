// What an object of the extras build keeps beside its record: the host allocates RunData with a
// fixed size that its fields fill, so the extras' state lives in a list of the DLL's own, one entry
// per living object, made at the object's creation and released at its end.
#pragma once

#include "contract/run_data.h"

#include <string>

namespace tarnwick {

struct ExtrasState {
    std::string lastOpenedMenu;     // the stored menu of the last "On Menu Opening"
    std::string lastOpenedSubmenu;  // its named submenu that opened, or empty for the menu itself
    std::string outlineError;       // what was wrong with the last outline that failed to build
};

// Makes the object's state (before its record's fields are written, so that running out of memory
// leaves the record as the host gave it).
void createExtras(const RunData& rd);

// The object's state, made at its creation.
ExtrasState& extrasOf(const RunData& rd);

// Releases the object's state at its end.
void releaseExtras(const RunData& rd);

}  // namespace tarnwick
