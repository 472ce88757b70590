#include "frame/ace_routines.h"

namespace tarnwick {

// Provisional routines: each reads its parameters and answers as when nothing is found.

void addItem(RunData&, Parameters& in) {
    in.integer();
    in.text();
    in.text();
    in.text();
    in.integer();
    in.integer();
    in.text();
}

void addSubmenu(RunData&, Parameters& in) {
    in.integer();
    in.text();
    in.text();
    in.text();
    in.text();
    in.integer();
    in.integer();
}

void addSeparator(RunData&, Parameters& in) {
    in.integer();
    in.text();
    in.text();
    in.integer();
    in.integer();
}

void addLineBreak(RunData&, Parameters& in) {
    in.integer();
    in.text();
    in.text();
    in.integer();
    in.integer();
    in.integer();
}

void deleteItem(RunData&, Parameters& in) {
    in.integer();
    in.integer();
    in.text();
    in.text();
}

}  // namespace tarnwick
