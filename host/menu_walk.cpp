/*
 * Flattens a menu tree into one list by recursion: a shared vector of titles acts as the stack of
 * open submenus, and each entry copies it as it stands.
 */
#include "menu_walk.h"

#include <algorithm>

namespace tarnwick::host {
namespace {

void walkInto(HMENU menu, std::vector<std::string>& submenus, std::vector<MenuEntry>& entries) {
    // A handle that is no menu counts -1, so the loop adds nothing.
    const int count = GetMenuItemCount(menu);
    for (int position = 0; position < count; ++position) {
        MenuEntry entry;
        entry.submenus = submenus;
        entry.id = GetMenuItemID(menu, position);
        entry.state = GetMenuState(menu, static_cast<UINT>(position), MF_BYPOSITION);
        // Wine does not end a truncated text: end it at the count returned.
        char text[256];
        const int length = GetMenuStringA(menu, static_cast<UINT>(position), text, sizeof text, MF_BYPOSITION);
        // A count of 0 leaves the text empty without reading the unset buffer.
        entry.text.assign(text, static_cast<size_t>(std::clamp(length, 0, static_cast<int>(sizeof text) - 1)));
        HMENU submenu = GetSubMenu(menu, position);
        entry.isSubmenu = submenu != nullptr;
        entry.isSeparator = !submenu && entry.id == 0;
        entries.push_back(entry);
        if (submenu) {
            // The title is copied, so entries may reallocate during the recursion.
            submenus.push_back(entries.back().text);
            walkInto(submenu, submenus, entries);
            submenus.pop_back();
        }
    }
}

}  // namespace

std::string MenuEntry::path() const {
    std::string joined;
    for (const std::string& title : submenus) {
        // Titles "File" and "Recent" give "File", then "File/Recent".
        joined += (joined.empty() ? "" : "/") + title;
    }
    return joined;
}

std::vector<MenuEntry> walkMenu(HMENU menu) {
    std::vector<MenuEntry> entries;
    std::vector<std::string> submenus;
    walkInto(menu, submenus, entries);
    return entries;
}

}  // namespace tarnwick::host
