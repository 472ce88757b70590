// The parameter types that name what a routine works on: read as a group, and found in the store
// in one place after every parameter is read and before the routine runs (contract/param_reading.h
// says how). An action whose parameters name nothing reports it, and its routine does not run; a
// condition answers false, an expression -1 or the empty string.
//
// A routine's signature may take: MenuTarget (a menu and its submenu, or the root: two texts),
// StoredMenu (a menu named alone), StoredPopup or StoredMenuBar (one of that kind), NewMenuName (a
// name no stored menu has yet), ItemAt or ItemAtNonZeroByPosition (an item and its Position
// Method); and from contract/param_reading.h int32_t, std::string, POINT and RECT. Another type
// needs a ParamReading of its own.
#pragma once

#include "contract/param_reading.h"
#include "store/store.h"

#include <optional>
#include <string>

namespace tarnwick {

// "Menu" and "Submenu of Menu": the stored menu's own menu for an empty submenu name, otherwise its
// named submenu's (resolveMenu); error 2 when either is not found.
struct MenuNames {
    const std::string& menu;
    const std::string& submenu;
};

template <>
struct ParamReading<MenuTarget> {
    static constexpr std::array kinds{ParamKind::Text, ParamKind::Text};
    static MenuNames take(ParamCursor& in) { return MenuNames{in.text(), in.text()}; }
    static std::optional<MenuTarget> resolve(RunData& rd, const MenuNames& names, Unresolved unresolved);
};

// A stored menu named alone: the first record of that name; error 2 when there is none.
template <>
struct ParamReading<StoredMenu> {
    static constexpr std::array kinds{ParamKind::Text};
    static const std::string& take(ParamCursor& in) { return in.text(); }
    static StoredMenu* resolve(RunData& rd, const std::string& name, Unresolved unresolved);
};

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

StoredMenu* findStoredOfKind(RunData& rd, const std::string& name, MenuKind kind, Unresolved unresolved);

template <MenuKind Kind>
struct ParamReading<StoredOfKind<Kind>> {
    static constexpr std::array kinds{ParamKind::Text};
    static const std::string& take(ParamCursor& in) { return in.text(); }
    static std::optional<StoredOfKind<Kind>> resolve(RunData& rd, const std::string& name, Unresolved unresolved) {
        StoredMenu* stored = findStoredOfKind(rd, name, Kind, unresolved);
        return stored ? std::optional(StoredOfKind<Kind>{stored}) : std::nullopt;
    }
};

// The name of a menu about to be stored (nameIsFreeOrReport): error 183 when a stored menu has it,
// 13 when it is empty.
struct NewMenuName {
    const std::string& text;
};

template <>
struct ParamReading<NewMenuName> {
    static constexpr std::array kinds{ParamKind::Text};
    static NewMenuName take(ParamCursor& in) { return NewMenuName{in.text()}; }
    static const NewMenuName* resolve(RunData& rd, const NewMenuName& name, Unresolved unresolved);
};

// An item and its "Position Method (0=Identifier, 1=Position)", addressed by the routine's rule.
template <PositionMethodRule Rule>
struct AddressedItem : ItemAddress {};
using ItemAt = AddressedItem<PositionMethodRule::OneMeansPosition>;
using ItemAtNonZeroByPosition =
    AddressedItem<PositionMethodRule::NonZeroMeansPosition>;  // Add Item, Add Line Break, Delete Item

template <PositionMethodRule Rule>
struct ParamReading<AddressedItem<Rule>> {
    static constexpr std::array kinds{ParamKind::Integer, ParamKind::Integer};
    static AddressedItem<Rule> take(ParamCursor& in) {
        const int32_t item = in.integer();
        const int32_t positionMethod = in.integer();
        return AddressedItem<Rule>{addressItem(item, positionMethod, Rule)};
    }
};

}  // namespace tarnwick
