#include "store/extras/item_help.h"

#include "platform/win32.h"
#include "store/extras/item_traits.h"

#include <algorithm>
#include <array>
#include <utility>

namespace tarnwick {
namespace {

HelpText* findHelp(HelpTexts& texts, HMENU menu, uint32_t slot) {
    const auto found = std::find_if(texts.entries.begin(), texts.entries.end(),
                                    [&](const HelpText& entry) { return entry.menu == menu && entry.slot == slot; });
    return found == texts.entries.end() ? nullptr : &*found;
}

// The entries of menus that are gone, when the table has doubled since the last sweep: a menu
// destroyed with its items leaves its entries behind, and a handle given to a new menu finds its
// slots free again by freeHelpSlot.
void sweepGoneMenus(HelpTexts& texts) {
    if (texts.entries.size() < 2 * std::max<size_t>(texts.sweptAtSize, 8)) {
        return;
    }
    std::erase_if(texts.entries, [](const HelpText& entry) { return !stillAMenu(entry.menu); });
    texts.sweptAtSize = texts.entries.size();
}

}  // namespace

std::string_view helpOfItem(const HelpTexts& texts, HMENU menu, uintptr_t data) {
    const uint32_t slot = helpSlotOfData(data);
    if (slot == 0) {
        return {};
    }
    for (const HelpText& entry : texts.entries) {
        if (entry.menu == menu && entry.slot == slot) {
            return entry.text;
        }
    }
    return {};
}

std::optional<uint32_t> freeHelpSlot(HelpTexts& texts, HMENU menu) {
    const ThreadErrorKeeper keeper;  // reads of the object's own
    std::array<bool, kMostHelpSlot + 1> held{};
    const int count = GetMenuItemCount(menu);
    for (int position = 0; position < count; ++position) {
        if (const auto info = itemInfo(menu, ItemAddress::atPosition(position), MIIM_DATA)) {
            held[helpSlotOfData(info->dwItemData)] = true;
        }
    }
    std::erase_if(texts.entries, [&](const HelpText& entry) { return entry.menu == menu && !held[entry.slot]; });
    sweepGoneMenus(texts);
    const auto free = std::find(held.begin() + 1, held.end(), false);
    if (free == held.end()) {
        return std::nullopt;
    }
    return static_cast<uint32_t>(free - held.begin());
}

void keepHelp(HelpTexts& texts, HMENU menu, uint32_t slot, std::string text) {
    if (HelpText* entry = findHelp(texts, menu, slot)) {
        entry->text = std::move(text);
        return;
    }
    texts.entries.push_back(HelpText{menu, slot, std::move(text)});
}

void forgetHelp(HelpTexts& texts, HMENU menu, uint32_t slot) {
    std::erase_if(texts.entries, [&](const HelpText& entry) { return entry.menu == menu && entry.slot == slot; });
}

void forgetHelpOfMenu(HelpTexts& texts, HMENU menu) {
    std::erase_if(texts.entries, [&](const HelpText& entry) { return entry.menu == menu; });
}

}  // namespace tarnwick
