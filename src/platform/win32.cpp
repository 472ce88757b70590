#include "platform/win32.h"

#include <algorithm>

namespace tarnwick {

std::optional<MENUITEMINFOA> itemInfo(HMENU menu, ItemAddress at, UINT mask) {
    MENUITEMINFOA info = newItemInfo(mask);
    if (!GetMenuItemInfoA(menu, at.item, at.fByPosition(), &info)) {
        return std::nullopt;
    }
    return info;
}

std::optional<MENUINFO> menuInfo(HMENU menu, DWORD mask) {
    MENUINFO info = newMenuInfo(mask);
    if (!GetMenuInfo(menu, &info)) {
        return std::nullopt;
    }
    return info;
}

void walkMenuTree(HMENU menu, UINT mask, std::vector<HMENU>& walked, std::vector<TreeItem>& items) {
    if (std::find(walked.begin(), walked.end(), menu) != walked.end()) {
        return;
    }
    walked.push_back(menu);
    const int count = GetMenuItemCount(menu);
    for (int position = 0; position < count; ++position) {
        if (const auto info = itemInfo(menu, ItemAddress::atPosition(position), mask | MIIM_SUBMENU)) {
            items.push_back(TreeItem{menu, position, *info});
            if (info->hSubMenu) {
                walkMenuTree(info->hSubMenu, mask, walked, items);
            }
        }
    }
}

std::vector<TreeItem> itemsOfTree(HMENU menu, UINT mask) {
    std::vector<HMENU> walked;
    std::vector<TreeItem> items;
    walkMenuTree(menu, mask, walked, items);
    return items;
}

std::vector<HMENU> menusOfTree(HMENU menu) {
    std::vector<HMENU> walked;
    std::vector<TreeItem> items;
    walkMenuTree(menu, 0, walked, items);
    return walked;
}

MenuTreeRead readMenuTree(HMENU menu) {
    MenuTreeRead read;
    walkMenuTree(menu, MIIM_BITMAP | MIIM_CHECKMARKS, read.menus, read.items);
    for (HMENU walked : read.menus) {
        if (const auto info = menuInfo(walked, MIM_BACKGROUND); info && info->hbrBack) {
            read.backgrounds.push_back(info->hbrBack);
        }
    }
    return read;
}

bool stillAMenu(HMENU menu) {
    const ThreadErrorKeeper keeper;
    return IsMenu(menu) != FALSE;
}

std::optional<int32_t> failureOfResult(bool succeeded, int32_t codeWhenUnset) {
    if (succeeded) {
        return std::nullopt;
    }
    const DWORD error = GetLastError();
    return error != 0 ? static_cast<int32_t>(error) : codeWhenUnset;
}

std::optional<int32_t> failureOfMenuResult(bool succeeded, HMENU menu, int32_t codeForLivingMenu) {
    std::optional<int32_t> failure = failureOfResult(succeeded, 0);
    if (failure == 0) {
        failure = stillAMenu(menu) ? codeForLivingMenu : ERROR_INVALID_MENU_HANDLE;
    }
    return failure;
}

std::optional<int32_t> failureOfThreadError() {
    const DWORD error = GetLastError();
    if (error == 0) {
        return std::nullopt;
    }
    return static_cast<int32_t>(error);
}

}  // namespace tarnwick
