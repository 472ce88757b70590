#include "frame/ace_routines.h"

namespace tarnwick {

// Provisional routines: each reads its parameters and answers as when nothing is found.

void createPopupMenu(RunData&, Parameters& in) {
    in.text();
}

void createMenuBar(RunData&, Parameters& in) {
    in.text();
}

void deleteMenu(RunData&, Parameters& in) {
    in.text();
    in.integer();
}

void deleteAllMenus(RunData&, Parameters& in) {
    in.integer();
}

}  // namespace tarnwick
