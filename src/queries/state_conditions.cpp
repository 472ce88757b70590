// Conditions that test the store, a menu's style and an item's state. None of them changes
// anything or reports an error: a menu, submenu or item that cannot be found makes them false.
#include "queries/state_conditions.h"

#include "platform/win32.h"
#include "store/menus_on_screen.h"
#include "store/store.h"

namespace tarnwick {
namespace {

// Menu Auto-Dismisses and Menu is Modeless: the style bit of the first stored menu of that name. A menu bar never
// counts, whatever its handle's style says, and Windows is not asked about it.
bool popupHasStyle(StoredPopup popup, DWORD styleBit) {
    const auto info = menuInfo(popup->menu, MIM_STYLE);
    return info && (info->dwStyle & styleBit) != 0;
}

}  // namespace

bool menuExists(RunData& rd, std::string_view name) {
    return findStoredMenu(rd, name) != nullptr;
}

bool submenuExists(RunData& rd, std::string_view menuName, std::string_view submenuName) {
    StoredMenu* stored = findStoredMenu(rd, menuName);
    return stored && findSubmenu(*stored, submenuName) != nullptr;  // an empty name is a name too
}

// Stored names are unique, so the record of that name is the only one to ask.
bool menuIsPopup(RunData& rd, std::string_view name) {
    const StoredMenu* stored = findStoredMenu(rd, name);
    return stored && stored->isPopup;
}

bool menuAutoDismisses(RunData&, StoredPopup popup) {
    return popupHasStyle(popup, MNS_AUTODISMISS);
}

bool menuIsModeless(RunData&, StoredPopup popup) {
    return popupHasStyle(popup, MNS_MODELESS);
}

// Only both disabled bits together make the item disabled; either alone reads back as itself.
bool itemIsEnabled(RunData&, ItemAt at, MenuTarget target) {
    const auto info = itemInfo(target.menu, at, MIIM_STATE);
    return info && (info->fState & MFS_DISABLED) != MFS_DISABLED;
}

bool itemIsChecked(RunData&, ItemAt at, MenuTarget target) {
    const auto info = itemInfo(target.menu, at, MIIM_STATE);
    return info && (info->fState & MFS_CHECKED) != 0;
}

// The operating system's predefined bitmaps are small non-zero values and count as icons.
bool itemIcon(RunData&, ItemAt at, MenuTarget target) {
    const auto info = itemInfo(target.menu, at, MIIM_BITMAP);
    return info && info->hbmpItem != nullptr;
}

bool checkedIcon(RunData&, ItemAt at, MenuTarget target) {
    const auto info = itemInfo(target.menu, at, MIIM_CHECKMARKS);
    return info && info->hbmpChecked != nullptr;
}

bool uncheckedIcon(RunData&, ItemAt at, MenuTarget target) {
    const auto info = itemInfo(target.menu, at, MIIM_CHECKMARKS);
    return info && info->hbmpUnchecked != nullptr;
}

// An empty name stands for any stored menu. Open is what the menu messages say is on the screen:
// a modeless menu stays there after its display has returned.
bool popupIsOpen(RunData& rd, std::string_view name) {
    if (!name.empty()) {
        const StoredMenu* stored = findStoredMenu(rd, name);
        return stored && menuIsShown(stored->menu);
    }
    for (const StoredMenu& stored : *rd.storedMenus) {
        if (menuIsShown(stored.menu)) {
            return true;
        }
    }
    return false;
}

}  // namespace tarnwick
