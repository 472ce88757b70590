// The help texts of items (Tarnwick with extras): a line for a status bar or a tooltip about the item
// under the pointer. A text is kept in the object's table under the menu that holds the item and a
// slot, 1 to 127, that the item's own data holds (store/extras/item_traits.h): so the text moves
// with the item inside its menu, and an item that goes takes its slot with it; a new item has no
// slot. What the table keeps for slots no item holds any more is dropped when a slot of that menu is
// looked for, and the entries of menus that are gone when the table has doubled since it was last
// swept.
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarnwick {

struct HelpText {
    HMENU menu;  // the menu that holds the item
    uint32_t slot;
    std::string text;
};

struct HelpTexts {
    std::vector<HelpText> entries;
    size_t sweptAtSize = 0;  // the table's size after its last sweep of menus that are gone
};

// The text of the item whose data is `data` in `menu`; empty when it has none.
std::string_view helpOfItem(const HelpTexts& texts, HMENU menu, uintptr_t data);

// A slot of the menu that no item of it holds, after the entries of the slots that no item holds
// are dropped; nothing when all 127 are held. Reads every item's data (the object's own reads).
std::optional<uint32_t> freeHelpSlot(HelpTexts& texts, HMENU menu);

// Keeps the text under the menu and slot, in place of what it kept there.
void keepHelp(HelpTexts& texts, HMENU menu, uint32_t slot, std::string text);
void forgetHelp(HelpTexts& texts, HMENU menu, uint32_t slot);
// Every entry of the menu: its items are gone, the menu stays.
void forgetHelpOfMenu(HelpTexts& texts, HMENU menu);

}  // namespace tarnwick
