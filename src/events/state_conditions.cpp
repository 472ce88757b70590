// Conditions that test the store, a menu's style and an item's state. None of them changes
// anything or reports an error: a menu, submenu or item that cannot be found makes them false.
#include "events/state_conditions.h"

#include "platform/win32.h"
#include "store/store.h"

#include <optional>
#include <string>

namespace tarnwick {
namespace {

// Conditions 6 and 7: the style bit of the first stored menu of that name. A menu bar never
// counts, whatever its handle's style says, and Windows is not asked about it.
bool popupHasStyle(RunData& rd, const std::string& menuName, DWORD styleBit) {
    const StoredMenu* stored = findStoredMenu(rd, menuName);
    if (!stored || !stored->isPopup) {
        return false;
    }
    const auto info = menuInfo(stored->menu, MIM_STYLE);
    return info && (info->dwStyle & styleBit) != 0;
}

// Conditions 8-12: the members `mask` names of the addressed item, or nothing when its menu,
// submenu or the item itself is not found.
std::optional<MENUITEMINFOA> readItem(RunData& rd, Parameters& in, UINT mask) {
    const int32_t item = in.integer();
    const int32_t positionMethod = in.integer();
    const std::string menuName = in.text();
    const std::string submenuName = in.text();

    const auto target = resolveMenu(rd, menuName, submenuName);
    if (!target) {
        return std::nullopt;
    }
    return itemInfo(target->menu, addressItem(item, positionMethod), mask);
}

}  // namespace

bool menuExists(RunData& rd, Parameters& in) {
    const std::string name = in.text();
    return findStoredMenu(rd, name) != nullptr;
}

bool submenuExists(RunData& rd, Parameters& in) {
    const std::string menuName = in.text();
    const std::string submenuName = in.text();

    StoredMenu* stored = findStoredMenu(rd, menuName);
    return stored && findSubmenu(*stored, submenuName) != nullptr;  // an empty name is a name too
}

// Any record of that name that is a popup menu.
bool menuIsPopup(RunData& rd, Parameters& in) {
    const std::string name = in.text();
    for (const StoredMenu& stored : *rd.storedMenus) {
        if (namesEqual(stored.name, name) && stored.isPopup) {
            return true;
        }
    }
    return false;
}

bool menuAutoDismisses(RunData& rd, Parameters& in) {
    const std::string name = in.text();
    return popupHasStyle(rd, name, MNS_AUTODISMISS);
}

bool menuIsModeless(RunData& rd, Parameters& in) {
    const std::string name = in.text();
    return popupHasStyle(rd, name, MNS_MODELESS);
}

// Only both disabled bits together make the item disabled; either alone reads back as itself.
bool itemIsEnabled(RunData& rd, Parameters& in) {
    const auto info = readItem(rd, in, MIIM_STATE);
    return info && (info->fState & MFS_DISABLED) != MFS_DISABLED;
}

bool itemIsChecked(RunData& rd, Parameters& in) {
    const auto info = readItem(rd, in, MIIM_STATE);
    return info && (info->fState & MFS_CHECKED) != 0;
}

// The operating system's predefined bitmaps are small non-zero values and count as icons.
bool itemIcon(RunData& rd, Parameters& in) {
    const auto info = readItem(rd, in, MIIM_BITMAP);
    return info && info->hbmpItem != nullptr;
}

bool checkedIcon(RunData& rd, Parameters& in) {
    const auto info = readItem(rd, in, MIIM_CHECKMARKS);
    return info && info->hbmpChecked != nullptr;
}

bool uncheckedIcon(RunData& rd, Parameters& in) {
    const auto info = readItem(rd, in, MIIM_CHECKMARKS);
    return info && info->hbmpUnchecked != nullptr;
}

// An empty name stands for any stored menu.
bool popupIsOpen(RunData& rd, Parameters& in) {
    const std::string name = in.text();
    for (const StoredMenu& stored : *rd.storedMenus) {
        if ((name.empty() || namesEqual(stored.name, name)) && stored.popupOpen) {
            return true;
        }
    }
    return false;
}

}  // namespace tarnwick
