// Adding and deleting the items of a stored menu or of one of its named submenus. A routine starts
// with its menu found and its item addressed (store/targets.h); it inserts or deletes, and redraws
// the main window's menu bar when that succeeded (a line break's redraws it in any case). A new
// item goes before the item that the position names; -1 by position appends.
#include "actions/items.h"

#include "actions/action_steps.h"
#include "platform/win32.h"
#include "store/disposal.h"
#include "store/errors.h"
#include "store/store.h"

#include <string>
#include <utility>
#include <vector>

namespace tarnwick {

void addItem(RunData& rd,
             int32_t identifier,
             const std::string& text,
             MenuTarget target,
             ItemAtNonZeroByPosition at,
             const std::string& accelerator) {
    const std::string composed = withAccelerator(text, accelerator);
    if (reportIfFailed(rd, failureOfMenuCall(target.menu, ERROR_MENU_ITEM_NOT_FOUND, [&] {
                           return InsertMenuA(target.menu, at.item, MF_STRING | at.flag(), magnitude(identifier),
                                              composed.c_str());
                       }))) {
        return;
    }
    redrawMenuBar(rd);
}

// The new popup menu is registered in the table of the stored menu named by the action, also when
// it goes into one of that menu's submenus: a submenu at any depth is reached by the two names.
void addSubmenu(RunData& rd,
                int32_t identifier,
                const std::string& submenuNameOfNew,
                const std::string& text,
                MenuTarget target,
                ItemAt at) {
    HMENU popup = nullptr;
    // Without a menu to open, the item would be a plain one and its entry would name no menu.
    // Making a menu fails only for want of memory.
    const auto create = [&popup] {
        popup = CreatePopupMenu();
        return popup != nullptr;
    };
    if (reportIfFailed(rd, failureOfCall(ERROR_NOT_ENOUGH_MEMORY, create))) {
        return;
    }
    std::string typeData = text;  // the structure's text pointer is not const
    MENUITEMINFOA info = newItemInfo(MIIM_ID | MIIM_SUBMENU | MIIM_STRING);
    info.wID = magnitude(identifier);
    info.hSubMenu = popup;
    info.dwTypeData = typeData.data();
    if (auto failure = failureOfMenuCall(target.menu, ERROR_MENU_ITEM_NOT_FOUND, [&] {
            return InsertMenuItemA(target.menu, at.item, at.fByPosition(), &info);
        })) {
        dispose(rd, Disposal::FreshMenu, popup);  // no item holds it, and nothing else refers to it
        reportError(rd, *failure);
        return;
    }
    // Nothing ran the application's events since the lookup, so the record is still in place.
    addSubmenuEntry(*target.stored, submenuNameOfNew, popup);
    redrawMenuBar(rd);
}

void addSeparator(RunData& rd, int32_t identifier, MenuTarget target, ItemAt at) {
    MENUITEMINFOA info = newItemInfo(MIIM_ID | MIIM_FTYPE);
    info.fType = MFT_SEPARATOR;
    info.wID = magnitude(identifier);
    if (reportIfFailed(rd, failureOfMenuCall(target.menu, ERROR_MENU_ITEM_NOT_FOUND, [&] {
                           return InsertMenuItemA(target.menu, at.item, at.fByPosition(), &info);
                       }))) {
        return;
    }
    redrawMenuBar(rd);
}

// A column break is an item of its own, without text; style 1 draws a bar beside it, every other
// style none. A failed insertion is reported and the menu bar redrawn all the same.
void addLineBreak(RunData& rd, int32_t identifier, MenuTarget target, ItemAtNonZeroByPosition at, int32_t style) {
    const UINT flags = at.flag() | (style == 1 ? MF_MENUBARBREAK : MF_MENUBREAK);
    reportIfFailed(rd, failureOfMenuCall(target.menu, ERROR_MENU_ITEM_NOT_FOUND, [&] {
                       return InsertMenuA(target.menu, at.item, flags, magnitude(identifier), nullptr);
                   }));
    redrawMenuBar(rd);
}

// The item value is passed unchanged. Deleting an item that opens a submenu destroys that submenu
// and every menu inside it (once the menu loop has ended, when one of them is on the screen), so
// the table then drops the entries whose menus are gone. What the
// item and its submenus showed is released when the object made it and no menu still shows it.
void deleteItem(RunData& rd, ItemAtNonZeroByPosition at, MenuTarget target) {
    if (reportIfFailed(rd, dispose(rd, Disposal::Item, target.menu, at))) {
        return;
    }
    purgeSubmenus(*target.stored);  // no events ran since the lookup: the record is in place
    redrawMenuBar(rd);
}

}  // namespace tarnwick
