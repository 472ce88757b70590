// Creating and deleting stored menus: the object owns the menus it creates, and destroys those
// still listed in ownedMenus at its end.
#include "actions/menus.h"

#include "platform/win32.h"
#include "store/disposal.h"
#include "store/errors.h"
#include "store/menus_on_screen.h"
#include "store/store.h"

#include <optional>
#include <string>

namespace tarnwick {
namespace {

// Stores a new menu, or reports the failure of its creation.
void keepCreatedMenu(RunData& rd, const std::string& name, bool isPopup) {
    const HMENU menu = createMenuOrReport(rd, isPopup);
    if (!menu) {
        return;
    }
    try {
        storeCreatedMenu(rd, name, menu, isPopup);
    } catch (...) {
        dispose(rd, Disposal::FreshMenu, menu);
        throw;
    }
}

}  // namespace

HMENU createMenuOrReport(RunData& rd, bool isPopup) {
    HMENU menu = nullptr;
    // MNS_NOTIFYBYPOS: a choice reaches the window as WM_MENUCOMMAND with the menu and position.
    std::optional<int32_t> failure = failureByThreadError([&menu, isPopup] {
        menu = isPopup ? CreatePopupMenu() : CreateMenu();
        if (!menu || !isPopup) {
            return;  // SetMenuInfo(NULL) would only replace the creation's own code with 1401
        }
        MENUINFO info = newMenuInfo(MIM_STYLE);
        info.dwStyle = MNS_NOTIFYBYPOS;
        SetMenuInfo(menu, &info);
    });
    // A creation that gave no menu has failed even when it left the thread error value 0: the
    // process has no room for another menu.
    failure = nullIsFailure(failure, menu, ERROR_NOT_ENOUGH_MEMORY);
    if (!failure) {
        return menu;
    }
    // Not stored, so nothing else would ever destroy it.
    if (menu) {
        dispose(rd, Disposal::FreshMenu, menu);
    }
    reportError(rd, *failure);
    return nullptr;
}

void createPopupMenu(RunData& rd, const NewMenuName& name) {
    keepCreatedMenu(rd, name.text, true);
}

void createMenuBar(RunData& rd, const NewMenuName& name) {
    keepCreatedMenu(rd, name.text, false);
}

// "Delete in Memory?" does not change what this action does: the menu is always destroyed,
// whichever way it came into the store.
void deleteMenu(RunData& rd, StoredMenu& stored, int32_t) {
    const uint32_t serial = stored.serial;
    const HMENU menu = stored.menu;
    forgetOwnedMenusNamed(rd, stored.name);  // destroyed here, so not again at the object's end
    if (auto failure = dispose(rd, Disposal::Menu, menu)) {
        reportError(rd, *failure);
    }
    // Found again: the report may have run events that changed the store.
    removeStoredMenu(rd, serial);
}

// Mode 1 destroys every stored menu, mode 2 nothing, any other mode the menus the object created
// (a bar the window shows is taken off it first). The first failing DestroyMenu (or SetMenu) ends
// the destroying; both sequences are emptied all the same.
void deleteAllMenus(RunData& rd, int32_t mode) {
    // Records that the application's events make while a failure is reported are kept.
    const uint32_t firstLaterSerial = nextRecordSerial(rd);
    std::optional<int32_t> failure;
    if (mode == 1) {
        failure = destroyEveryStoredMenu(rd);
    } else if (mode != 2) {
        failure = destroyEveryOwnedMenu(rd);
    }
    if (failure) {
        reportError(rd, *failure);
    }
    removeRecordsMadeBefore(rd, firstLaterSerial);
}

}  // namespace tarnwick
