/*
 * Gives a submenu its name: the item's text without '&'.
 */
#include "store/submenu_name.h"

namespace tarnwick {

std::string submenuNameFromText(std::string_view text) {
    std::string name(text);
    std::erase(name, '&');
    return name;
}

}  // namespace tarnwick
