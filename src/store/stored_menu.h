// The records of the menu store.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace tarnwick {

// A named submenu of a stored menu, at any depth below it.
struct SubmenuEntry {
    std::string name;
    HMENU menu = nullptr;
};

// One named menu of the store.
struct StoredMenu {
    std::string name;
    HMENU menu = nullptr;
    bool isPopup = false;
    std::vector<SubmenuEntry> submenus;  // flat, whatever the nesting
    RECT exclusionRect{};
    bool hasExclusionRect = false;
    bool popupOpen = false;
};

}  // namespace tarnwick
