// The choice of an item with traits changes the item before its events run, so that they see the
// new state; the object's own calls leave the thread error value as they found it.
#include "events/extras/self_items.h"

#include "contract/host_services.h"
#include "platform/extras/edit_control.h"
#include "platform/extras/open_menu.h"
#include "platform/win32.h"
#include "store/extras/item_traits.h"
#include "store/menus_on_screen.h"

#include <iterator>
#include <optional>
#include <utility>
#include <vector>

namespace tarnwick {
namespace {

constexpr UINT kReadMask = MIIM_FTYPE | MIIM_STATE | MIIM_DATA | MIIM_SUBMENU;

// The item's traits, when it has any and is the object's.
std::optional<ItemTraits> traitsOf(const MENUITEMINFOA& info) {
    std::optional<ItemTraits> traits = traitsOfData(info.dwItemData);
    return traits && traits->any() ? traits : std::nullopt;
}

// What an Edit role's command needs of the control: the same that enables its item.
bool canCarryOut(const EditControlState& edit, EditRole role) {
    switch (role) {
        case EditRole::Undo:
            return edit.canUndo && !edit.readOnly;
        case EditRole::Cut:
            return edit.hasSelection && !edit.readOnly && !edit.password;
        case EditRole::Copy:
            return edit.hasSelection && !edit.password;  // Wine's edit copies a password's text
        case EditRole::Paste:
            return edit.clipboardHasText && !edit.readOnly;
        case EditRole::Delete:
            return edit.hasSelection && !edit.readOnly;
        case EditRole::SelectAll:
            return edit.hasText;
        case EditRole::None:
            break;
    }
    return false;
}

// The message each Edit role sends, in the order of EditRole.
struct EditCommand {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};
constexpr EditCommand kEditCommands[] = {
    {WM_NULL, 0, 0},  {WM_UNDO, 0, 0},  {WM_CUT, 0, 0},     {WM_COPY, 0, 0},
    {WM_PASTE, 0, 0}, {WM_CLEAR, 0, 0}, {EM_SETSEL, 0, -1},  // Select All
};
static_assert(std::size(kEditCommands) == kLastRole + 1);

void sendEditCommand(EditRole role) {
    const std::optional<EditControlState> edit = focusedEditControl();
    if (!edit || !canCarryOut(*edit, role)) {
        return;
    }
    const ThreadErrorKeeper keeper;
    const EditCommand& command = kEditCommands[static_cast<size_t>(role)];
    SendMessageA(edit->window, command.message, command.wParam, command.lParam);
}

bool isSeparator(const std::optional<MENUITEMINFOA>& info) {
    return info && (info->fType & MFT_SEPARATOR);
}

bool movesTheMarkAndHasIt(const std::optional<MENUITEMINFOA>& info) {
    const std::optional<ItemTraits> traits = info ? traitsOf(*info) : std::nullopt;
    return traits && traits->behaviour == ItemBehaviour::MovesRadioMark && (info->fState & MFS_CHECKED);
}

// The group is the run of items between the separators around the chosen one (or the menu's ends);
// its members are the items that move its mark. The mark moves as CheckMenuRadioItem moves it: the
// chosen item gets it, drawn as a radio mark, then the other members lose theirs.
void moveRadioMark(HMENU menu, int chosen) {
    const auto at = static_cast<UINT>(chosen);
    if (!CheckMenuRadioItem(menu, at, at, at, MF_BYPOSITION)) {
        return;  // the mark stays where it was
    }
    std::vector<std::optional<MENUITEMINFOA>> items;
    for (int position = 0, count = GetMenuItemCount(menu); position < count; ++position) {
        items.push_back(itemInfo(menu, ItemAddress::atPosition(position), kReadMask));
    }
    int first = chosen;
    while (first > 0 && !isSeparator(items[static_cast<size_t>(first - 1)])) {
        --first;
    }
    for (int position = first; position < static_cast<int>(items.size()); ++position) {
        if (position > chosen && isSeparator(items[static_cast<size_t>(position)])) {
            break;
        }
        if (position != chosen && movesTheMarkAndHasIt(items[static_cast<size_t>(position)])) {
            CheckMenuItem(menu, static_cast<UINT>(position), MF_BYPOSITION | MF_UNCHECKED);
        }
    }
}

// The first item of the bar's tree that Windows finds by the identifier: one that opens no submenu,
// in item order at any depth.
void barItemChosen(HMENU bar, UINT identifier) {
    for (const TreeItem& item : itemsOfTree(bar, MIIM_ID)) {
        if (!item.info.hSubMenu && item.info.wID == identifier) {
            itemChosenAt(item.menu, item.position);
            return;
        }
    }
}

}  // namespace

// Windows reports no choice of a disabled item (either bit), a separator or an item that opens a
// submenu; a message that names one anyway changes nothing.
bool userCanChoose(const MENUITEMINFOA& info) {
    return !(info.fState & (MFS_DISABLED | MFS_GRAYED)) && !info.hSubMenu && !(info.fType & MFT_SEPARATOR);
}

void itemChosenAt(HMENU menu, int position) {
    const ThreadErrorKeeper keeper;
    const std::optional<MENUITEMINFOA> info = itemInfo(menu, ItemAddress::atPosition(position), kReadMask);
    const std::optional<ItemTraits> traits = info ? traitsOf(*info) : std::nullopt;
    if (!traits || !userCanChoose(*info)) {
        return;
    }
    if (traits->behaviour == ItemBehaviour::TogglesCheck) {
        const UINT check = (info->fState & MFS_CHECKED) ? MF_UNCHECKED : MF_CHECKED;
        CheckMenuItem(menu, static_cast<UINT>(position), MF_BYPOSITION | check);
    } else if (traits->behaviour == ItemBehaviour::MovesRadioMark) {
        moveRadioMark(menu, position);
    }
    if (traits->behaviour != ItemBehaviour::None && menuIsShown(menu)) {
        redrawOpenMenu(menu);  // an item that stays open was chosen: its new mark shows at once
    }
    if (traits->role != EditRole::None) {
        sendEditCommand(traits->role);
    }
}

void onItemChosen(RunData& rd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_MENUCOMMAND) {
        itemChosenAt(reinterpret_cast<HMENU>(lParam), static_cast<int>(wParam));
    } else if (message == WM_COMMAND && HIWORD(wParam) == 0 && lParam == 0) {
        // A menu's command has high word 0 and no window; an accelerator's and a control's do not.
        const ThreadErrorKeeper keeper;
        if (const HMENU bar = GetMenu(mainWindow(rd))) {
            barItemChosen(bar, LOWORD(wParam));
        }
    }
}

// Both disabled bits for a grayed item, as Set Enabled sets them: "Item is Enabled" answers false.
void freshenEditRoles(HMENU menu) {
    const ThreadErrorKeeper keeper;
    bool editRead = false;  // the control is asked once, at the first item with a role
    std::optional<EditControlState> edit;
    for (int position = 0, count = GetMenuItemCount(menu); position < count; ++position) {
        const std::optional<MENUITEMINFOA> info = itemInfo(menu, ItemAddress::atPosition(position), kReadMask);
        const std::optional<ItemTraits> traits = info ? traitsOf(*info) : std::nullopt;
        if (!traits || traits->role == EditRole::None || info->hSubMenu) {
            continue;
        }
        if (!std::exchange(editRead, true)) {
            edit = focusedEditControl();
        }
        const bool enabled = edit && canCarryOut(*edit, traits->role);
        EnableMenuItem(menu, static_cast<UINT>(position),
                       MF_BYPOSITION | (enabled ? MF_ENABLED : MF_GRAYED | MF_DISABLED));
    }
}

}  // namespace tarnwick
