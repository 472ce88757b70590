#include "missed_aim.h"

#include "encoding.h"
#include "lexer.h"
#include "names.h"

namespace tarnwick::play {
namespace {

using host::HostedObject;
using host::Value;

std::vector<std::string> storedMenus(HostedObject& object) {
    std::vector<std::string> names;
    const int32_t total = object.callExpression("TotalStoredMenus", {}).integer();
    for (int32_t k = 0; k < total; ++k) {
        names.push_back(utf8FromAnsi(object.callExpression("StoredMenuAt$", {k}).text()));
    }
    return names;
}

std::vector<std::string> storedSubmenus(HostedObject& object, const std::string& menu) {
    std::vector<std::string> names;
    const int32_t total = object.callExpression("TotalSubmenus", {menu}).integer();
    for (int32_t k = 0; k < total; ++k) {
        names.push_back(utf8FromAnsi(object.callExpression("StoredSubmenuAt$", {menu, k}).text()));
    }
    return names;
}

}  // namespace

std::string whyMinusOne(const std::vector<Value>& args, HostedObject& object) {
    // An expression whose first parameter is a text names a stored menu with it, and a second
    // text names a submenu of that menu (empty for the menu itself).
    if (args.empty() || !args[0].isText()) {
        return {};
    }
    const std::string& menu = args[0].text();
    const std::string shownMenu = utf8FromAnsi(menu);
    if (!object.callCondition("Menu Exists", {menu})) {
        return "no stored menu is named " + quoted(shownMenu) + didYouMean(shownMenu, storedMenus(object), true);
    }
    if (args.size() > 1 && args[1].isText() && !args[1].text().empty() &&
        !object.callCondition("Submenu Exists", {menu, args[1]})) {
        const std::string shownSubmenu = utf8FromAnsi(args[1].text());
        return "menu " + quoted(shownMenu) + " has no submenu named " + quoted(shownSubmenu) +
               didYouMean(shownSubmenu, storedSubmenus(object, menu), true);
    }
    return "with its menu stored, a -1 usually means an item that is not there or a menu that is not on the screen";
}

}  // namespace tarnwick::play
