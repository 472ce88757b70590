// The application window's own menus: taking its menu bar (with every submenu, named after the
// item that opens it) or its window menu into the store, attaching a stored menu bar, taking the
// bar away and reverting the window menu. Taken menus belong to the window: the object never
// destroys them at its end.
#include "actions/app_menus.h"

#include "contract/host_services.h"
#include "store/disposal.h"
#include "store/errors.h"
#include "store/gdi_objects.h"
#include "store/menus_on_screen.h"
#include "store/store.h"

#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace tarnwick {
namespace {

constexpr UINT kSubmenuNameBuffer = 256;

// The name of the submenu that the item at `position` opens, from the item's whole text.
std::string submenuName(HMENU parent, int position) {
    char text[kSubmenuNameBuffer];
    return submenuNameFromText(menuText(parent, ItemAddress::atPosition(position), text));
}

// Registers every submenu below the bar, breadth first: the bar's own submenus in item order,
// then those of the first of them, and so on through every level. No event runs during the walk,
// so nothing changes a menu's items and one count per menu holds for all its positions.
std::vector<SubmenuEntry> submenusBreadthFirst(HMENU bar) {
    std::vector<SubmenuEntry> entries;
    std::deque<HMENU> queue{bar};
    while (!queue.empty()) {
        const HMENU menu = queue.front();
        const int count = GetMenuItemCount(menu);
        for (int position = 0; position < count; ++position) {
            if (HMENU submenu = GetSubMenu(menu, position)) {
                queue.push_back(submenu);
                entries.push_back(SubmenuEntry{submenuName(menu, position), submenu});
            }
        }
        queue.pop_front();
    }
    return entries;
}

// Whether the window's menu is one the store can hold: a handle that is no menu (a bar destroyed
// while the window still showed it) or one waiting for its destruction would be stored as a
// success on which every later action fails.
bool usableMenu(HMENU menu) {
    const ThreadErrorKeeper keeper;
    return menu && IsMenu(menu) && !destructionPending(menu);
}

// Gets a menu of the window, judged by the thread error value; a null menu (the window has none),
// or one that is no menu, is error 1. Null when something was reported.
template <typename Get>
HMENU windowMenuOrReport(RunData& rd, Get&& get) {
    HMENU menu = nullptr;
    const std::optional<int32_t> failure = failureByThreadError([&] { menu = get(); });
    if (!usableMenu(menu)) {
        reportError(rd, kWindowHasNoMenu);
        return nullptr;
    }
    if (reportIfFailed(rd, failure)) {
        return nullptr;
    }
    return menu;
}

// What becomes of the bar that left the window: option 1 destroys it, 2 keeps it, any other value
// destroys it unless the object created it. A failing DestroyMenu is not reported; a bar the
// object created and destroyed here is no longer the object's to destroy.
void disposeOfOldBar(RunData& rd, HMENU oldBar, HMENU newBar, int32_t option) {
    if (!oldBar || oldBar == newBar || option == 2) {
        return;
    }
    const std::optional<uint32_t> owned = ownedSerialOf(rd, oldBar);
    const bool destroyed = (option == 1 || !owned) && !dispose(rd, Disposal::Menu, oldBar);
    if (destroyed && owned) {
        forgetOwnedMenu(rd, *owned);
    }
}

// Assign Menu Bar and Remove Menu Bar: attaches `newBar` (null takes the bar away), disposes of the
// bar the window had before by the option, and purges the store of a destroyed old bar's record.
// GetMenu and SetMenu are judged by the thread error value, SetMenu by its result too
// (failureOfSetMenu); a null old bar is no failure. SetMenu redraws the bar itself. Nothing is
// disposed of when something was reported.
void swapMenuBar(RunData& rd, HMENU newBar, int32_t option) {
    const HWND window = mainWindow(rd);
    HMENU oldBar = nullptr;
    if (reportIfFailed(rd, failureByThreadError([&] { oldBar = GetMenu(window); }))) {
        return;
    }
    if (reportIfFailed(rd, failureOfSetMenu(window, newBar))) {
        return;
    }
    disposeOfOldBar(rd, oldBar, newBar, option);
    purgeStore(rd);
}

}  // namespace

// The record holds the window's own bar, so a change through the store shows in the window at once.
void loadMenuBar(RunData& rd, const NewMenuName& name) {
    const HWND window = mainWindow(rd);
    const HMENU bar = windowMenuOrReport(rd, [window] { return GetMenu(window); });
    if (!bar) {
        return;
    }
    storeTakenMenu(rd, name.text, bar, false, submenusBreadthFirst(bar));
}

// GetSystemMenu(FALSE) gives the window's own modifiable copy. No submenus are registered.
void loadWindowMenu(RunData& rd, const NewMenuName& name) {
    const HWND window = mainWindow(rd);
    const HMENU menu = windowMenuOrReport(rd, [window] { return GetSystemMenu(window, FALSE); });
    if (!menu) {
        return;
    }
    storeTakenMenu(rd, name.text, menu, true);
}

// The handle is copied: the record may move once events run.
void assignMenuBar(RunData& rd, StoredMenuBar bar, int32_t option) {
    swapMenuBar(rd, bar->menu, option);
}

void removeMenuBar(RunData& rd, int32_t option) {
    swapMenuBar(rd, nullptr, option);
}

// GetSystemMenu(TRUE) destroys the window's modified window menu and brings back the default one,
// so the purge drops the record that Load Window Menu made.
void revertWindowMenu(RunData& rd) {
    dispose(rd, Disposal::WindowMenu, nullptr);
    purgeStore(rd);
}

}  // namespace tarnwick
