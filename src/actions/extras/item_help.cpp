// An item's help is kept under the menu that holds it, so an item named by its identifier is first
// found where a search by identifier finds it, in the menu or below it.
#include "actions/extras/item_help.h"

#include "contract/host_services.h"
#include "platform/extras/item_places.h"
#include "platform/extras/tooltip.h"
#include "platform/win32.h"
#include "store/errors.h"
#include "store/extras/extras_object.h"
#include "store/extras/extras_process.h"
#include "store/extras/item_traits.h"
#include "store/extras/shortcut_menus.h"
#include "store/process.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace tarnwick {
namespace {

// An item by the menu that holds it and its position there.
struct HeldItem {
    HMENU menu;
    UINT position;
};

std::optional<HeldItem> heldItem(MenuTarget target, ItemAt at) {
    if (at.byPosition) {
        return HeldItem{target.menu, at.item};
    }
    const std::optional<ItemPlace> place = ItemPlaces(target.menu, {at.item}).find(at.item);
    return place ? std::optional(HeldItem{place->menu, place->position}) : std::nullopt;
}

// The item's data, read as a judged step: 1456 for a missing item, 1401 for a dead menu.
std::optional<int32_t> readData(MenuTarget target, HeldItem item, uint32_t& data) {
    MENUITEMINFOA read = newItemInfo(MIIM_DATA);
    auto failure = failureOfMenuCall(target.menu, ERROR_MENU_ITEM_NOT_FOUND,
                                     [&] { return GetMenuItemInfoA(item.menu, item.position, TRUE, &read); });
    data = static_cast<uint32_t>(read.dwItemData);
    return failure;
}

std::optional<int32_t> writeData(MenuTarget target, HeldItem item, uint32_t data) {
    MENUITEMINFOA write = newItemInfo(MIIM_DATA);
    write.dwItemData = data;
    return failureOfMenuCall(target.menu, ERROR_MENU_ITEM_NOT_FOUND,
                             [&] { return SetMenuItemInfoA(item.menu, item.position, TRUE, &write); });
}

// A slot of the item's menu for its new help, written into its data: 8 when the menu's 127 are held.
std::optional<int32_t> giveHelp(RunData& rd, MenuTarget target, HeldItem item, uint32_t data, const std::string& text) {
    HelpTexts& texts = extrasOf(rd).helpTexts;
    const std::optional<uint32_t> slot = freeHelpSlot(texts, item.menu);
    if (!slot) {
        return ERROR_NOT_ENOUGH_MEMORY;
    }
    keepHelp(texts, item.menu, *slot, text);
    if (auto failure = writeData(target, item, dataWithHelpSlot(data, *slot))) {
        forgetHelp(texts, item.menu, *slot);
        return failure;
    }
    return std::nullopt;
}

}  // namespace

// The data says whose the item is: the application's own is refused with 5 and never written over.
// A slot that holds a help text already keeps its place and takes the new text.
void setItemHelp(RunData& rd, MenuTarget target, ItemAt at, const std::string& text) {
    const std::optional<HeldItem> item = heldItem(target, at);
    if (!item) {
        // As GetMenuItemInfoA by identifier would fail: on a handle destroyed behind the store's back too.
        reportError(rd, stillAMenu(target.menu) ? ERROR_MENU_ITEM_NOT_FOUND : ERROR_INVALID_MENU_HANDLE);
        return;
    }
    uint32_t data = 0;
    if (reportIfFailed(rd, readData(target, *item, data))) {
        return;
    }
    if (!traitsOfData(data)) {
        reportError(rd, ERROR_ACCESS_DENIED);
        return;
    }
    HelpTexts& texts = extrasOf(rd).helpTexts;
    const uint32_t slot = helpSlotOfData(data);
    if (text.empty()) {
        if (slot != 0) {
            forgetHelp(texts, item->menu, slot);
            reportIfFailed(rd, writeData(target, *item, dataWithHelpSlot(data, 0)));
        }
        return;
    }
    if (slot != 0) {
        keepHelp(texts, item->menu, slot, text);
        return;
    }
    reportIfFailed(rd, giveHelp(rd, target, *item, data, text));
}

void showHelpAsTooltips(RunData& rd, StoredMenu& stored, int32_t show) {
    ExtrasObject& extras = extrasOf(rd);
    std::vector<uint32_t>& serials = extras.tooltipSerials;
    const auto place = std::lower_bound(serials.begin(), serials.end(), stored.serial);
    const bool listed = place != serials.end() && *place == stored.serial;
    if (show != 1) {
        if (listed) {
            serials.erase(place);
        }
        return;
    }
    if (listed) {
        return;
    }
    if (!extras.tooltip.window) {
        std::vector<HWND>& windows = extrasProcess().tooltipWindows;
        windows.reserve(windows.size() + 1);  // the window made is always listed
        if (reportIfFailed(rd, makeHelpTooltip(mainWindow(rd), extras.tooltip))) {
            releaseExtrasProcessWhenEmpty();
            return;
        }
        windows.push_back(extras.tooltip.window);
    }
    serials.insert(place, stored.serial);
}

const char* itemHelp(RunData& rd, MenuTarget target, ItemAt at) {
    const std::optional<HeldItem> item = heldItem(target, at);
    if (!item) {
        return kEmptyText;
    }
    const auto info = itemInfo(item->menu, ItemAddress::atPosition(static_cast<int>(item->position)), MIIM_DATA);
    if (!info) {
        return kEmptyText;
    }
    return copyToStringBuffer(rd, helpOfItem(extrasOf(rd).helpTexts, item->menu, info->dwItemData));
}

const char* lastRolloverHelp(RunData& rd) {
    return extrasOf(rd).lastRolloverHelp.c_str();
}

void endHelpTooltip(RunData& rd) {
    HelpTooltip& tooltip = extrasOf(rd).tooltip;
    if (ProcessRecord* record = processRecord(); record && record->extras) {
        std::erase(record->extras->tooltipWindows, tooltip.window);
    }
    destroyHelpTooltip(tooltip, false);
    releaseExtrasProcessWhenEmpty();
}

}  // namespace tarnwick
