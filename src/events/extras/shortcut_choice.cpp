#include "events/extras/shortcut_choice.h"

#include "contract/host_services.h"
#include "store/extras/shortcut_menus.h"
#include "store/store.h"

#include <array>
#include <optional>
#include <string_view>

namespace tarnwick {
namespace {

struct ChosenItem {
    HMENU menu;  // the menu that holds the item, the stored menu's own or a submenu of it
    int position;
    UINT id;
};

// The accelerator text is what Windows shows in the accelerator column: the text after the first TAB.
bool textNames(HMENU menu, int position, KeyChord pressed) {
    std::array<char, 1024> buffer;
    const std::string_view text = menuText(menu, ItemAddress::atPosition(position), buffer);
    const size_t tab = text.find('\t');
    if (tab == std::string_view::npos) {
        return false;
    }
    const std::optional<Shortcut> shortcut = readShortcut(text.substr(tab + 1));
    return shortcut && shortcut->matches(pressed);
}

// A user can choose neither a disabled item nor anything below a disabled item that opens a
// submenu; separators, bitmaps and items that open a submenu are no choice.
std::optional<ChosenItem> findInMenu(HMENU menu, KeyChord pressed) {
    const int count = GetMenuItemCount(menu);
    for (int position = 0; position < count; ++position) {
        const auto info =
            itemInfo(menu, ItemAddress::atPosition(position), MIIM_FTYPE | MIIM_STATE | MIIM_SUBMENU | MIIM_ID);
        if (!info || (info->fState & (MFS_DISABLED | MFS_GRAYED))) {
            continue;
        }
        if (info->hSubMenu) {
            if (auto below = findInMenu(info->hSubMenu, pressed)) {
                return below;
            }
        } else if (!(info->fType & (MFT_SEPARATOR | MFT_BITMAP | MFT_OWNERDRAW)) &&
                   textNames(menu, position, pressed)) {
            return ChosenItem{menu, position, info->wID};
        }
    }
    return std::nullopt;
}

// A popup's choices come as WM_MENUCOMMAND only when it notifies by position: the window menu taken
// into the store gives window commands instead, which a shortcut does not make.
bool notifiesByPosition(HMENU menu) {
    const std::optional<MENUINFO> info = menuInfo(menu, MIM_STYLE);
    return info && (info->dwStyle & MNS_NOTIFYBYPOS);
}

// Only a menu the user could be choosing from: a popup, or the menu bar the window shows.
bool canChoose(const RunData& rd, const StoredMenu& stored) {
    return stored.isPopup ? notifiesByPosition(stored.menu) : GetMenu(mainWindow(rd)) == stored.menu;
}

// True when the choice is on its way: a key whose choice could not be posted goes on to the window.
bool postChoice(const RunData& rd, const StoredMenu& stored, const ChosenItem& item) {
    if (stored.isPopup) {
        return PostMessageA(mainWindow(rd), WM_MENUCOMMAND, static_cast<WPARAM>(item.position),
                            reinterpret_cast<LPARAM>(item.menu));
    }
    return PostMessageA(mainWindow(rd), WM_COMMAND, MAKEWPARAM(item.id, 0), 0);
}

}  // namespace

bool chooseByShortcut(RunData& rd, KeyChord pressed) {
    for (const StoredMenu& stored : *rd.storedMenus) {
        if (!shortcutsEnabled(rd, stored.serial) || !canChoose(rd, stored)) {
            continue;
        }
        if (const std::optional<ChosenItem> item = findInMenu(stored.menu, pressed)) {
            return postChoice(rd, stored, *item);
        }
    }
    return false;
}

}  // namespace tarnwick
