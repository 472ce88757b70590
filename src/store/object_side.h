// What an object keeps beside its record. The host allocates RunData with the size the object asks
// for, which the documented fields fill but for one word: that word points here, so the object's
// own state is reached from its record and ends with it, and a record that the host reuses at the
// same address finds nothing of the object before it.
#pragma once

namespace tarnwick {

struct ExtrasObject;

struct ObjectSide {
    bool inOnError = false;          // its "On Error" event runs (store/errors.h)
    ExtrasObject* extras = nullptr;  // Tarnwick with extras' own state, made and ended by its hooks
};

}  // namespace tarnwick
