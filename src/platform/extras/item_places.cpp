#include "platform/extras/item_places.h"

#include "platform/win32.h"

#include <algorithm>

namespace tarnwick {

ItemPlaces::ItemPlaces(HMENU menu, std::vector<UINT> identifiers) : identifiers_(std::move(identifiers)) {
    std::sort(identifiers_.begin(), identifiers_.end());
    identifiers_.erase(std::unique(identifiers_.begin(), identifiers_.end()), identifiers_.end());
    slots_.resize(identifiers_.size());
    walk(menu);
}

std::optional<ItemPlace> ItemPlaces::find(UINT identifier) const {
    const auto at = std::lower_bound(identifiers_.begin(), identifiers_.end(), identifier);
    if (at == identifiers_.end() || *at != identifier) {
        return std::nullopt;
    }
    const Slot& slot = slots_[static_cast<size_t>(at - identifiers_.begin())];
    return slot.found ? std::optional(slot.place) : std::nullopt;
}

ItemPlaces::Slot* ItemPlaces::slotOf(UINT identifier) {
    const auto at = std::lower_bound(identifiers_.begin(), identifiers_.end(), identifier);
    if (at == identifiers_.end() || *at != identifier) {
        return nullptr;
    }
    return &slots_[static_cast<size_t>(at - identifiers_.begin())];
}

// A search by identifier (Wine 8, probed) goes through the menu's items in order: an item that opens
// no submenu and has the identifier is found at once; for one that opens a submenu, the submenu is
// searched first, and what is found there is found; the item itself counts only when nothing below
// it has the identifier, and only when no later item of its menu is found, the last such item of
// its menu winning. So a slot held by an item that opens a submenu is found for good when the walk
// of that item's menu ends, and anything met before then with the identifier (below that item, or
// later in its menu) takes the slot: it is met inside that menu's walk.
void ItemPlaces::walk(HMENU menu) {
    const auto seen = std::lower_bound(walked_.begin(), walked_.end(), menu);
    if (seen != walked_.end() && *seen == menu) {
        return;
    }
    walked_.insert(seen, menu);
    const int walk = walks_++;
    const size_t pendingBefore = pending_.size();
    const int count = GetMenuItemCount(menu);
    for (int position = 0; position < count; ++position) {
        const auto info =
            itemInfo(menu, ItemAddress::atPosition(position), MIIM_ID | MIIM_SUBMENU | MIIM_FTYPE | MIIM_STATE);
        if (!info) {
            continue;
        }
        if (Slot* slot = slotOf(info->wID); slot && !slot->found) {
            slot->place = ItemPlace{menu, static_cast<UINT>(position), info->fType, info->fState};
            if (!info->hSubMenu) {
                slot->found = true;
            } else if (slot->pendingIn != walk) {
                slot->pendingIn = walk;
                pending_.push_back(static_cast<size_t>(slot - slots_.data()));
            }
        }
        if (info->hSubMenu) {
            this->walk(info->hSubMenu);
        }
    }
    for (size_t at = pendingBefore; at < pending_.size(); ++at) {
        Slot& slot = slots_[pending_[at]];
        if (slot.pendingIn == walk) {
            slot.found = true;
        }
    }
    pending_.resize(pendingBefore);
}

}  // namespace tarnwick
