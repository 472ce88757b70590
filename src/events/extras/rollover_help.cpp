#include "events/extras/rollover_help.h"

#include "contract/host_services.h"
#include "platform/extras/tooltip.h"
#include "platform/win32.h"
#include "store/extras/extras_object.h"
#include "store/store.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

namespace tarnwick {
namespace {

struct HighlightedItem {
    int position;
    ULONG_PTR data;
};

// An item that opens a submenu comes with its position; the others with the low word of their
// identifier, which several items may share: the highlighted one of them (Windows marks it
// MFS_HILITE before it sends the message), else the first.
std::optional<HighlightedItem> highlightedItem(HMENU menu, WPARAM wParam) {
    const UINT flags = HIWORD(wParam);
    const UINT item = LOWORD(wParam);
    if (flags & MF_POPUP) {
        const auto info = itemInfo(menu, ItemAddress::atPosition(static_cast<int>(item)), MIIM_DATA);
        return info ? std::optional(HighlightedItem{static_cast<int>(item), info->dwItemData}) : std::nullopt;
    }
    std::optional<HighlightedItem> first;
    const int count = GetMenuItemCount(menu);
    for (int position = 0; position < count; ++position) {
        const auto info =
            itemInfo(menu, ItemAddress::atPosition(position), MIIM_ID | MIIM_STATE | MIIM_DATA | MIIM_SUBMENU);
        if (!info || info->hSubMenu || LOWORD(info->wID) != item) {
            continue;
        }
        if (info->fState & MFS_HILITE) {
            return HighlightedItem{position, info->dwItemData};
        }
        if (!first) {
            first = HighlightedItem{position, info->dwItemData};
        }
    }
    return first;
}

const StoredMenu* storedHolding(RunData& rd, HMENU menu) {
    const StoredMenu* stored = findStoredMenuByHandle(rd, menu);
    return stored ? stored : findStoredMenuBySubmenu(rd, menu);
}

// The item's help, shown beside it when its stored menu shows its help as tooltips.
void noteHighlight(RunData& rd, const StoredMenu* stored, HMENU menu, std::optional<HighlightedItem> item) {
    ExtrasObject& extras = extrasOf(rd);
    std::string& help = extras.lastRolloverHelp;
    help.assign(item ? helpOfItem(extras.helpTexts, menu, item->data) : std::string_view());
    const bool tooltips =
        stored && std::binary_search(extras.tooltipSerials.begin(), extras.tooltipSerials.end(), stored->serial);
    RECT rect{};
    if (tooltips && !help.empty() && GetMenuItemRect(nullptr, menu, static_cast<UINT>(item->position), &rect)) {
        showHelpTooltip(extras.tooltip, mainWindow(rd), help.c_str(), rect);
    } else {
        hideHelpTooltip(extras.tooltip, mainWindow(rd));
    }
}

// Only the menus of an object that has help texts are read.
void onHighlight(RunData& rd, HMENU menu, WPARAM wParam) {
    const StoredMenu* stored = storedHolding(rd, menu);
    const bool anyHelp = !extrasOf(rd).helpTexts.entries.empty();
    noteHighlight(rd, stored, menu, stored && anyHelp ? highlightedItem(menu, wParam) : std::nullopt);
}

// A submenu that closes while its menu stays open (Left, Escape) leaves the highlight on the item that
// opened it, for which Wine sends no WM_MENUSELECT: that item's help is the highlighted one again.
void onSubmenuClosed(RunData& rd, HMENU submenu) {
    const StoredMenu* stored = storedHolding(rd, submenu);
    if (!stored || extrasOf(rd).helpTexts.entries.empty()) {
        return;
    }
    for (const TreeItem& item : itemsOfTree(stored->menu, MIIM_DATA | MIIM_STATE)) {
        if (item.info.hSubMenu == submenu && (item.info.fState & MFS_HILITE)) {
            noteHighlight(rd, stored, item.menu, HighlightedItem{item.position, item.info.dwItemData});
            return;
        }
    }
}

}  // namespace

void stopFollowingRolloverHelp(RunData& rd) {
    ExtrasObject& extras = extrasOf(rd);
    extras.lastRolloverHelp.clear();
    hideHelpTooltip(extras.tooltip, mainWindow(rd));
}

// The object's own reads: the thread error value stays.
void followRolloverHelp(RunData& rd, UINT message, WPARAM wParam, LPARAM lParam) {
    const bool closing =
        message == WM_EXITMENULOOP || (message == WM_MENUSELECT && HIWORD(wParam) == 0xFFFF && lParam == 0);
    if (!closing && message != WM_MENUSELECT && message != WM_UNINITMENUPOPUP) {
        return;
    }
    const ThreadErrorKeeper keeper;
    if (closing) {
        stopFollowingRolloverHelp(rd);
    } else if (message == WM_UNINITMENUPOPUP) {
        onSubmenuClosed(rd, reinterpret_cast<HMENU>(wParam));
    } else {
        onHighlight(rd, reinterpret_cast<HMENU>(lParam), wParam);
    }
}

}  // namespace tarnwick
