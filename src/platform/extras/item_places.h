// Where a search by identifier (MF_BYCOMMAND) finds the items of many identifiers, in one walk down
// the menu's tree: Windows searches the items one by one for each call by identifier, so a call
// per item of a large menu made the whole linear in the items for each of them.
#pragma once

#include <windows.h>

#include <optional>
#include <vector>

namespace tarnwick {

// An item by the menu that holds it and its position there, with its type and state as the walk
// read them.
struct ItemPlace {
    HMENU menu = nullptr;
    UINT position = 0;
    UINT type = 0;
    UINT state = 0;
};

class ItemPlaces {
  public:
    // Walks the menu's tree for the identifiers (any order, repeats allowed), reading each item's
    // type and state on the way.
    ItemPlaces(HMENU menu, std::vector<UINT> identifiers);

    // The item a search by identifier in the menu finds, or nothing when none has the identifier.
    std::optional<ItemPlace> find(UINT identifier) const;

  private:
    struct Slot {
        ItemPlace place;
        bool found = false;
        int pendingIn = -1;  // the walk of the menu whose item that opens a submenu holds it for now
    };
    Slot* slotOf(UINT identifier);
    void walk(HMENU menu);

    std::vector<UINT> identifiers_;  // sorted, each once; slots_ in the same order
    std::vector<Slot> slots_;
    std::vector<HMENU> walked_;    // sorted: a menu opened by two items is walked once
    std::vector<size_t> pending_;  // the slots held by the menus being walked, innermost last
    int walks_ = 0;
};

}  // namespace tarnwick
