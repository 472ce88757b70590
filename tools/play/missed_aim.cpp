#include "missed_aim.h"

#include "encoding.h"
#include "names.h"
#include "text.h"

namespace tarnwick::play {
namespace {

using host::HostedObject;
using host::Value;

// The names one of the object's counted lists holds: `count` gives how many, and `nameAt` the name
// at each place after the `leading` parameters both take.
std::vector<std::string> listedNames(HostedObject& object,
                                     const char* count,
                                     const char* nameAt,
                                     const std::vector<Value>& leading) {
    std::vector<std::string> names;
    const int32_t total = object.callExpression(count, leading).integer();
    for (int32_t k = 0; k < total; ++k) {
        std::vector<Value> args = leading;
        args.emplace_back(k);
        names.push_back(utf8FromAnsi(object.callExpression(nameAt, args).text()));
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
        return "no stored menu is named " + quoted(shownMenu) +
               didYouMean(shownMenu, listedNames(object, "TotalStoredMenus", "StoredMenuAt$", {}), true);
    }
    if (args.size() > 1 && args[1].isText() && !args[1].text().empty() &&
        !object.callCondition("Submenu Exists", {menu, args[1]})) {
        const std::string shownSubmenu = utf8FromAnsi(args[1].text());
        return "menu " + quoted(shownMenu) + " has no submenu named " + quoted(shownSubmenu) +
               didYouMean(shownSubmenu, listedNames(object, "TotalSubmenus", "StoredSubmenuAt$", {menu}), true);
    }
    return "with its menu stored, a -1 usually means an item that is not there or a menu that is not on the screen";
}

}  // namespace tarnwick::play
