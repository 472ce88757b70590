// The main window's menu messages, recorded in the last-event fields of the event target and
// turned into triggered conditions, with the conditions and expressions that read those fields.
#include "events/menu_events.h"

#include "events/nested_events.h"
#include "store/extension.h"
#include "store/process.h"
#include "store/store.h"

#include <string>
#include <string_view>
#include <utility>

namespace tarnwick {
namespace {

constexpr int32_t kPopupItemSelected = 1;
constexpr int32_t kItemRightClicked = 13;
constexpr int32_t kMenuBarItemSelected = 15;
constexpr int32_t kWindowMenuItemSelected = 16;
constexpr int32_t kItemRollover = 17;

// What one event in a stored menu recorded: the item, and its own copy of the menu's name, since
// the stored menu may be deleted before the name is read.
struct ItemInMenu {
    int32_t item;
    std::string menu;
};

// Records an event of one kind in its two fields and triggers its condition, the last step: the
// application's events may change the store and enter here again.
void recordInMenu(RunData& rd,
                  int32_t RunData::*itemField,
                  std::string* RunData::*nameField,
                  int32_t item,
                  const StoredMenu& stored,
                  int32_t condition) {
    triggerWithOwnValues(rd, condition, ItemInMenu{item, stored.name}, [&rd, itemField, nameField](ItemInMenu& v) {
        std::swap(rd.*itemField, v.item);
        (rd.*nameField)->swap(v.menu);
    });
}

// The same for an event that records only a value (a menu-bar or window-menu command).
void recordValue(RunData& rd, int32_t RunData::*field, int32_t value, int32_t condition) {
    triggerWithOwnValues(rd, condition, value, [&rd, field](int32_t& v) { std::swap(rd.*field, v); });
}

// GetMenuItemID's answer, -1 for an item that opens a submenu or that does not exist included.
int32_t itemIdAt(HMENU menu, UINT position) {
    return static_cast<int32_t>(GetMenuItemID(menu, static_cast<int>(position)));
}

// A menu's command has high word 0 and no window. An accelerator's has high word 1, and a
// control's notification carries the control's window (a button's BN_CLICKED has high word 0 too).
void onCommand(RunData& rd, WPARAM wParam, LPARAM lParam) {
    if (HIWORD(wParam) != 0 || lParam != 0) {
        return;
    }
    recordValue(rd, &RunData::lastMenuBarItem, LOWORD(wParam), kMenuBarItemSelected);
}

// The low four bits of a system command are Windows' own; only the two commands that open the
// window menu are left out, every other one is recorded unmasked.
void onSysCommand(RunData& rd, WPARAM wParam) {
    const WPARAM command = wParam & 0xFFF0;
    if (command == SC_MOUSEMENU || command == SC_KEYMENU) {
        return;
    }
    recordValue(rd, &RunData::lastWindowMenuItem, static_cast<int32_t>(wParam), kWindowMenuItemSelected);
}

// An item that opens a submenu comes with its position, and GetMenuItemID gives -1 for it (it has
// no command); the others come with their identifier. The WM_MENUSELECT that closes a menu
// carries no menu and is ignored.
void onMenuSelect(RunData& rd, WPARAM wParam, LPARAM lParam) {
    const auto menu = reinterpret_cast<HMENU>(lParam);
    const StoredMenu* stored = findStoredMenuByHandle(rd, menu);
    if (!stored) {
        return;
    }
    const UINT flags = HIWORD(wParam);
    const UINT item = LOWORD(wParam);
    const int32_t id = (flags & MF_POPUP) ? itemIdAt(menu, item) : static_cast<int32_t>(item);
    recordInMenu(rd, &RunData::lastRolloverItem, &RunData::lastRolloverMenu, id, *stored, kItemRollover);
}

// wParam is the item's position in the menu of lParam, for a right click as for a choice
// (MNS_NOTIFYBYPOS). A right click, like a rollover, comes while the menu is tracked, where an
// event that changed an open submenu would fault inside Wine: only a stored menu's own menu counts.
void onRightClick(RunData& rd, WPARAM wParam, LPARAM lParam) {
    const auto menu = reinterpret_cast<HMENU>(lParam);
    if (const StoredMenu* stored = findStoredMenuByHandle(rd, menu)) {
        recordInMenu(rd, &RunData::lastPopupRightClick, &RunData::lastPopupRCMenu,
                     itemIdAt(menu, static_cast<UINT>(wParam)), *stored, kItemRightClicked);
    }
}

// The popup's MNS_NOTIFYBYPOS reaches its submenus, so a choice in a named submenu arrives with the
// submenu's handle: it is the choice of the first stored menu whose table holds that submenu. A
// choice is posted when the menu closes, and the display takes it from the queue.
void onMenuCommand(RunData& rd, WPARAM wParam, LPARAM lParam) {
    const auto menu = reinterpret_cast<HMENU>(lParam);
    const StoredMenu* stored = findStoredMenuByHandle(rd, menu);
    if (!stored) {
        stored = findStoredMenuBySubmenu(rd, menu);
    }
    if (stored) {
        recordInMenu(rd, &RunData::lastPopupItem, &RunData::lastPopupMenu, itemIdAt(menu, static_cast<UINT>(wParam)),
                     *stored, kPopupItemSelected);
    }
}

// An empty name stands for any menu.
bool menuMatches(std::string_view wanted, std::string_view recorded) {
    return wanted.empty() || namesEqual(wanted, recorded);
}

// Any negative identifier stands for any item.
bool itemMatches(int32_t wanted, int32_t recorded) {
    return wanted < 0 || wanted == recorded;
}

// Only the stored menus' own handles are looked for, but for a choice, which may come from a named
// submenu: a rollover or right click in a named submenu, or any message about a menu of another
// object's store, finds nothing.
void handleMenuMessage(RunData& rd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_COMMAND:
            onCommand(rd, wParam, lParam);
            break;
        case WM_SYSCOMMAND:
            onSysCommand(rd, wParam);
            break;
        case WM_MENUSELECT:
            onMenuSelect(rd, wParam, lParam);
            break;
        case WM_MENURBUTTONUP:
            onRightClick(rd, wParam, lParam);
            break;
        case WM_MENUCOMMAND:
            onMenuCommand(rd, wParam, lParam);
            break;
        default:
            break;
    }
}

}  // namespace

void routeMenuMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    if (RunData* target = eventTarget()) {
        try {
            if (kExtension.menuMessage) {
                kExtension.menuMessage(*target, message, wParam, lParam);
            }
            handleMenuMessage(*target, message, wParam, lParam);
        } catch (...) {
            // Out of memory while copying a name: the event is dropped.
        }
    }
}

bool onPopupItemSelected(RunData& rd, int32_t item, std::string_view menu) {
    return menuMatches(menu, *rd.lastPopupMenu) && itemMatches(item, rd.lastPopupItem);
}

// Registered for the host but never triggered.
bool onPopupCanceled(RunData& rd, std::string_view menu) {
    return menuMatches(menu, *rd.lastPopupMenu);
}

bool onItemRightClicked(RunData& rd, int32_t item, std::string_view menu) {
    return menuMatches(menu, *rd.lastPopupRCMenu) && itemMatches(item, rd.lastPopupRightClick);
}

// Only -1 exactly stands for any item: -2 matches a recorded -2 alone.
bool onMenuBarItemSelected(RunData& rd, int32_t item) {
    return item == -1 || item == rd.lastMenuBarItem;
}

bool onWindowMenuItemSelected(RunData& rd, int32_t item) {
    return item == -1 || item == rd.lastWindowMenuItem;
}

bool onItemRollover(RunData& rd, int32_t item, std::string_view menu) {
    return menuMatches(menu, *rd.lastRolloverMenu) && itemMatches(item, rd.lastRolloverItem);
}

}  // namespace tarnwick
