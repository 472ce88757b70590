// "On Menu Opening": Windows sends WM_INITMENUPOPUP before it draws a menu that opens, popup or
// drop-down of a menu bar alike, so an event that enables, checks, adds or deletes items there
// shows in the menu as it appears.
#include "events/extras/menu_opening.h"

#include "events/nested_events.h"
#include "store/extras/extras_object.h"
#include "store/store.h"

#include <string>
#include <utility>

namespace tarnwick {
namespace {

constexpr int32_t kMenuOpening = 18;

// An empty name stands for any.
bool matches(std::string_view wanted, std::string_view recorded) {
    return wanted.empty() || namesEqual(wanted, recorded);
}

// The menu that opens, as the event records it.
struct OpenedMenu {
    std::string menu;
    std::string submenu;
};

}  // namespace

// The stored menu whose own menu opens, or else the first whose submenu table holds it, with that
// entry's name. The names are copied before any field changes, and the trigger comes last: the
// application's events may change the store and enter here again.
void onMenuOpening(RunData& rd, WPARAM wParam) {
    const auto menu = reinterpret_cast<HMENU>(wParam);
    std::string menuName;
    std::string submenuName;
    if (const StoredMenu* stored = findStoredMenuByHandle(rd, menu)) {
        menuName = stored->name;
    } else if (StoredMenu* holder = findStoredMenuBySubmenu(rd, menu)) {
        menuName = holder->name;
        submenuName = findSubmenuByHandle(*holder, menu)->name;
    } else {
        return;
    }
    ExtrasObject& extras = extrasOf(rd);
    triggerWithOwnValues(rd, kMenuOpening, OpenedMenu{std::move(menuName), std::move(submenuName)},
                         [&extras](OpenedMenu& opened) {
                             extras.lastOpenedMenu.swap(opened.menu);
                             extras.lastOpenedSubmenu.swap(opened.submenu);
                         });
}

bool menuIsOpening(RunData& rd, std::string_view menu, std::string_view submenu) {
    const ExtrasObject& extras = extrasOf(rd);
    return matches(menu, extras.lastOpenedMenu) && matches(submenu, extras.lastOpenedSubmenu);
}

const char* lastOpenedMenu(RunData& rd) {
    return extrasOf(rd).lastOpenedMenu.c_str();
}

const char* lastOpenedSubmenu(RunData& rd) {
    return extrasOf(rd).lastOpenedSubmenu.c_str();
}

}  // namespace tarnwick
