#include "frame/ace_routines.h"

namespace tarnwick {

// Provisional routines: each reads its parameters and answers as when nothing is found.

void solidColor(RunData&, Parameters& in) {
    in.text();
    in.text();
    in.integer();
    in.integer();
}

void setAutoDismiss(RunData&, Parameters& in) {
    in.text();
    in.integer();
}

void setModality(RunData&, Parameters& in) {
    in.text();
    in.integer();
}

void setCheckmarkSpace(RunData&, Parameters& in) {
    in.text();
    in.text();
    in.integer();
    in.integer();
}

void setMaximumHeight(RunData&, Parameters& in) {
    in.text();
    in.text();
    in.integer();
    in.integer();
}

void setExclusionRectangle(RunData&, Parameters& in) {
    in.text();
    in.integer();
    in.integer();
    in.integer();
    in.integer();
}

void removeExclusionRectangle(RunData&, Parameters& in) {
    in.text();
}

void bitmapPattern(RunData&, Parameters& in) {
    in.text();
    in.text();
    in.text();
    in.integer();
}

}  // namespace tarnwick
