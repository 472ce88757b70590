#include "frame/ace_routines.h"

namespace tarnwick {

// Provisional routines: each reads its parameters and answers as when nothing is found.

void displayPopupMenu(RunData&, Parameters& in) {
    in.text();
    in.integer();
    in.integer();
    in.integer();
    in.integer();
    in.integer();
    in.integer();
    in.integer();
    in.integer();
    in.integer();
    in.integer();
    in.integer();
}

void closePopupMenu(RunData&, Parameters&) {}

}  // namespace tarnwick
