#include "frame/ace_routines.h"

namespace tarnwick {

// Provisional routines: each reads its parameters and answers as when nothing is found.

void loadMenuBar(RunData&, Parameters& in) {
    in.text();
}

void loadWindowMenu(RunData&, Parameters& in) {
    in.text();
}

void assignMenuBar(RunData&, Parameters& in) {
    in.text();
    in.integer();
}

void removeMenuBar(RunData&, Parameters& in) {
    in.integer();
}

void revertWindowMenu(RunData&, Parameters&) {}

}  // namespace tarnwick
