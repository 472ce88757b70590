#include "frame/ace_routines.h"

namespace tarnwick {

// Provisional routines: each reads its parameters and answers as when nothing is found.

void fromOsIcon(RunData&, Parameters& in) {
    in.integer();
    in.integer();
    in.integer();
    in.text();
    in.text();
}

void fromBitmapOrBank(RunData&, Parameters& in) {
    in.text();
    in.integer();
    in.integer();
    in.text();
    in.text();
    in.integer();
}

void removeItemIcon(RunData&, Parameters& in) {
    in.integer();
    in.integer();
    in.text();
    in.text();
}

void setCheckIcons(RunData&, Parameters& in) {
    in.text();
    in.text();
    in.integer();
    in.integer();
    in.text();
    in.text();
    in.integer();
}

void addToBank(RunData&, Parameters& in) {
    in.text();
    in.integer();
}

void removeFromBank(RunData&, Parameters& in) {
    in.integer();
}

void clearBank(RunData&, Parameters&) {}

}  // namespace tarnwick
