// The parameter types that name what a routine works on. A routine's signature takes them, and its
// entry finds what they name in the store after every parameter is read and before the routine
// runs (frame/param_reading.h says how each is read and found). An action whose parameters name
// nothing reports it, and its routine does not run; a condition answers false, an expression -1 or
// the empty string.
//
// Beside MenuTarget (store/store.h: a menu and its submenu, or the root, from two texts) and
// StoredMenu& (a menu named alone), a routine's signature may take the types below.
#pragma once

#include "store/store.h"

#include <cstdint>
#include <string>

namespace tarnwick {

// A stored menu named alone that the routine takes only of one kind: error 2 when no record has the
// name, then error 1 (kWrongMenuKind) when the first that has it is of the other kind.
enum class MenuKind : uint8_t { Popup, Bar };

template <MenuKind Kind>
struct StoredOfKind {
    StoredMenu* record;
    StoredMenu* operator->() const { return record; }
};
using StoredPopup = StoredOfKind<MenuKind::Popup>;
using StoredMenuBar = StoredOfKind<MenuKind::Bar>;

// The name of a menu about to be stored (nameIsFreeOrReport): error 183 when a stored menu has it,
// 13 when it is empty.
struct NewMenuName {
    const std::string& text;
};

// An item and its "Position Method (0=Identifier, 1=Position)", addressed by the routine's rule.
template <PositionMethodRule Rule>
struct AddressedItem : ItemAddress {};
using ItemAt = AddressedItem<PositionMethodRule::OneMeansPosition>;
using ItemAtNonZeroByPosition =
    AddressedItem<PositionMethodRule::NonZeroMeansPosition>;  // Add Item, Add Line Break, Delete Item

}  // namespace tarnwick
