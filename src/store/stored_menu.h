// The records of the menu store.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

namespace tarnwick {

// A named submenu of a stored menu, at any depth below it.
struct SubmenuEntry {
    std::string name;
    HMENU menu = nullptr;
};

// One named menu of the store. The flags come last, so that the record has no padding inside.
struct StoredMenu {
    std::string name;
    HMENU menu = nullptr;
    std::vector<SubmenuEntry> submenus;  // flat, whatever the nesting
    RECT exclusionRect{};
    // Stable identity of the record for the object's life: given once from RunData's counter
    // (rising, never reused), kept by the record's ownedMenus copy; the store removes records by
    // it. A routine that reports an error or triggers a condition remembers the serial and finds
    // the record again afterwards (findStoredMenuBySerial), since the application's events may have
    // changed the store.
    uint32_t serial = 0;
    bool isPopup = false;
    bool hasExclusionRect = false;
};

}  // namespace tarnwick
