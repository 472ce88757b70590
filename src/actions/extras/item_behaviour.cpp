// The traits are read from the item's data and written back with the one changed. Nothing shows
// them, so nothing is redrawn: an Edit role's state is made as its menu opens.
#include "actions/extras/item_behaviour.h"

#include "platform/win32.h"
#include "store/errors.h"
#include "store/extras/item_traits.h"

#include <optional>

namespace tarnwick {
namespace {

using TraitChange = void (*)(ItemTraits& traits, int32_t value);

// A value past the last is refused rather than taken as another: later values will mean more.
void changeTraits(RunData& rd, MenuTarget target, ItemAt at, int32_t value, int32_t last, TraitChange change) {
    if (value < 0 || value > last) {
        reportError(rd, ERROR_INVALID_PARAMETER);
        return;
    }
    MENUITEMINFOA read = newItemInfo(MIIM_DATA);
    if (reportIfFailed(rd, failureOfMenuCall(target.menu, ERROR_MENU_ITEM_NOT_FOUND, [&] {
                           return GetMenuItemInfoA(target.menu, at.item, at.fByPosition(), &read);
                       }))) {
        return;
    }
    std::optional<ItemTraits> traits = traitsOfData(read.dwItemData);
    if (!traits) {
        reportError(rd, ERROR_ACCESS_DENIED);  // the item's data is the application's own
        return;
    }
    change(*traits, value);
    MENUITEMINFOA write = newItemInfo(MIIM_DATA);
    write.dwItemData = dataWithTraits(static_cast<uint32_t>(read.dwItemData), *traits);  // the help slot stays
    reportIfFailed(rd, failureOfMenuCall(target.menu, ERROR_MENU_ITEM_NOT_FOUND, [&] {
                       return SetMenuItemInfoA(target.menu, at.item, at.fByPosition(), &write);
                   }));
}

}  // namespace

void setItemBehaviour(RunData& rd, MenuTarget target, ItemAt at, int32_t behaviour) {
    changeTraits(rd, target, at, behaviour, kLastBehaviour,
                 [](ItemTraits& traits, int32_t value) { traits.behaviour = static_cast<ItemBehaviour>(value); });
}

void setItemRole(RunData& rd, MenuTarget target, ItemAt at, int32_t role) {
    changeTraits(rd, target, at, role, kLastRole,
                 [](ItemTraits& traits, int32_t value) { traits.role = static_cast<EditRole>(value); });
}

void setItemStaysOpen(RunData& rd, MenuTarget target, ItemAt at, int32_t staysOpen) {
    changeTraits(rd, target, at, staysOpen, 1,
                 [](ItemTraits& traits, int32_t value) { traits.staysOpen = value == 1; });
}

}  // namespace tarnwick
