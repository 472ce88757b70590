#include "store/extras/item_help.h"

#include "platform/win32.h"
#include "store/extras/item_traits.h"

#include <algorithm>
#include <array>
#include <utility>

namespace tarnwick {
namespace {

// The place of the entry in the table, or its size when there is none.
size_t findHelp(const HelpTexts& texts, HMENU menu, uint32_t slot) {
    size_t at = 0;
    while (at < texts.entries.size() && (texts.entries[at].menu != menu || texts.entries[at].slot != slot)) {
        ++at;
    }
    return at;
}

// Which entries go: those of the menu in the marked slots, or every entry whose menu is gone.
struct Going {
    HMENU menu = nullptr;
    std::array<bool, kMostHelpSlot + 1> slots{};
    bool menusGone = false;

    bool operator()(const HelpText& entry) const {
        return menusGone ? !stillAMenu(entry.menu) : entry.menu == menu && slots[entry.slot];
    }
};

void drop(HelpTexts& texts, const Going& going) {
    std::erase_if(texts.entries, going);
}

// The entries of menus that are gone, when the table has doubled since the last sweep: a menu
// destroyed with its items leaves its entries behind, and a handle given to a new menu finds its
// slots free again by freeHelpSlot.
void sweepGoneMenus(HelpTexts& texts) {
    if (texts.entries.size() < 2 * std::max<size_t>(texts.sweptAtSize, 8)) {
        return;
    }
    drop(texts, Going{.menusGone = true});
    texts.sweptAtSize = texts.entries.size();
}

}  // namespace

std::string_view helpOfItem(const HelpTexts& texts, HMENU menu, uintptr_t data) {
    const uint32_t slot = helpSlotOfData(data);
    if (slot == 0) {
        return {};
    }
    const size_t at = findHelp(texts, menu, slot);
    return at < texts.entries.size() ? std::string_view(texts.entries[at].text) : std::string_view();
}

std::optional<uint32_t> freeHelpSlot(HelpTexts& texts, HMENU menu) {
    const ThreadErrorKeeper keeper;  // reads of the object's own
    Going unheld{.menu = menu};
    unheld.slots.fill(true);
    const int count = GetMenuItemCount(menu);
    for (int position = 0; position < count; ++position) {
        if (const auto info = itemInfo(menu, ItemAddress::atPosition(position), MIIM_DATA)) {
            unheld.slots[helpSlotOfData(info->dwItemData)] = false;
        }
    }
    drop(texts, unheld);
    sweepGoneMenus(texts);
    const auto free = std::find(unheld.slots.begin() + 1, unheld.slots.end(), true);
    if (free == unheld.slots.end()) {
        return std::nullopt;
    }
    return static_cast<uint32_t>(free - unheld.slots.begin());
}

void keepHelp(HelpTexts& texts, HMENU menu, uint32_t slot, std::string text) {
    if (const size_t at = findHelp(texts, menu, slot); at < texts.entries.size()) {
        texts.entries[at].text = std::move(text);
        return;
    }
    texts.entries.push_back(HelpText{menu, slot, std::move(text)});
}

void forgetHelp(HelpTexts& texts, HMENU menu, uint32_t slot) {
    Going one{.menu = menu};
    one.slots[slot] = true;
    drop(texts, one);
}

void forgetHelpOfMenu(HelpTexts& texts, HMENU menu) {
    Going all{.menu = menu};
    all.slots.fill(true);
    drop(texts, all);
}

}  // namespace tarnwick
