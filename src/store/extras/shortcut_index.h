// The shortcut keys of the event target's enabled menus, read from their items once and kept while
// nothing may have changed them (store/process.h counts what may), so that a key no item names
// costs one look into a table, not a read of every item. Only what stays while no action runs is
// kept: where each item is and the key its text named. What a user can choose (an item's state,
// the states of the items that open its submenus, whether its menu is shown) is read again for the
// key that names it (events/extras/shortcut_choice.h builds and reads the index).
#pragma once

#include "platform/extras/shortcut_text.h"

#include <windows.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace tarnwick {

// An enabled stored menu, as the index met it.
struct IndexedMenu {
    HMENU menu;
    bool isPopup;
};

// An item that opens a submenu, on the way from an indexed menu to the items below it.
struct IndexedOpener {
    HMENU menu;  // the menu that holds the item
    int position;
    int parent;  // the opener above it in `openers`, or -1 in the stored menu's own menu
};

// An item whose accelerator text names a key: one entry for each key it names.
struct IndexedShortcut {
    KeyChord chord;
    HMENU menu;  // the menu that holds the item
    int position;
    UINT id;
    int opener;          // the item that opens `menu` in `openers`, or -1 for the stored menu's own
    uint32_t menuIndex;  // its stored menu in `menus`
};

// Virtual-key codes are below 256.
constexpr size_t kKeyCodes = 256;

struct ShortcutIndex {
    bool read = false;
    uint32_t readAtChange = 0;  // menuChangeCount() when it was read
    bool anyMenuEnabled = false;
    // In the search order: store order, then item order, submenus where they stand.
    std::vector<IndexedShortcut> shortcuts;
    // The entries' places in `shortcuts` by key code, each key's in the search order: key k's are
    // byKey[keyStart[k]] to byKey[keyStart[k + 1] - 1].
    std::vector<uint32_t> byKey;
    std::array<uint32_t, kKeyCodes + 1> keyStart{};
    std::vector<IndexedOpener> openers;
    std::vector<IndexedMenu> menus;
};

}  // namespace tarnwick
