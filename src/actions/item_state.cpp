#include "frame/ace_routines.h"

namespace tarnwick {

// Provisional routines: each reads its parameters and answers as when nothing is found.

void setDefaultItem(RunData&, Parameters& in) {
    in.integer();
    in.integer();
    in.text();
    in.text();
}

void setText(RunData&, Parameters& in) {
    in.integer();
    in.integer();
    in.text();
    in.text();
    in.text();
    in.text();
}

void setId(RunData&, Parameters& in) {
    in.integer();
    in.integer();
    in.integer();
    in.text();
    in.text();
}

void setEnabled(RunData&, Parameters& in) {
    in.integer();
    in.integer();
    in.integer();
    in.text();
    in.text();
}

void setCheck(RunData&, Parameters& in) {
    in.integer();
    in.integer();
    in.integer();
    in.text();
    in.text();
}

void setRadioCheck(RunData&, Parameters& in) {
    in.integer();
    in.integer();
    in.integer();
    in.integer();
    in.text();
    in.text();
}

void setHighlight(RunData&, Parameters& in) {
    in.integer();
    in.integer();
    in.integer();
    in.text();
    in.text();
}

}  // namespace tarnwick
