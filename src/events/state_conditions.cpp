#include "frame/ace_routines.h"

namespace tarnwick {

// Provisional routines: each reads its parameters and answers as when nothing is found.

bool menuExists(RunData&, Parameters& in) {
    in.text();
    return false;
}

bool submenuExists(RunData&, Parameters& in) {
    in.text();
    in.text();
    return false;
}

bool menuIsPopup(RunData&, Parameters& in) {
    in.text();
    return false;
}

bool menuAutoDismisses(RunData&, Parameters& in) {
    in.text();
    return false;
}

bool menuIsModeless(RunData&, Parameters& in) {
    in.text();
    return false;
}

bool itemIsEnabled(RunData&, Parameters& in) {
    in.integer();
    in.integer();
    in.text();
    in.text();
    return false;
}

bool itemIsChecked(RunData&, Parameters& in) {
    in.integer();
    in.integer();
    in.text();
    in.text();
    return false;
}

bool itemIcon(RunData&, Parameters& in) {
    in.integer();
    in.integer();
    in.text();
    in.text();
    return false;
}

bool checkedIcon(RunData&, Parameters& in) {
    in.integer();
    in.integer();
    in.text();
    in.text();
    return false;
}

bool uncheckedIcon(RunData&, Parameters& in) {
    in.integer();
    in.integer();
    in.text();
    in.text();
    return false;
}

bool popupIsOpen(RunData&, Parameters& in) {
    in.text();
    return false;
}

}  // namespace tarnwick
