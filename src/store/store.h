// The menu store: the one place where routines find their stored menus, submenus and items, and
// where records are made, removed and released. The sequences themselves are RunData's
// `storedMenus` and `ownedMenus` (ordered, searched linearly, the first match wins).
//
// Re-entrancy: reportError, triggerCondition and TrackPopupMenuEx can run the application's
// events, which may create and delete stored menus and submenus. A pointer returned here is valid
// only until the next such call or the next change of the sequences. Copy what you need (the
// handle, the name, the serial) before the call and find the record again afterwards
// (findStoredMenuBySerial).
//
// Beside it: store/errors.h reports errors (reportError, reportIfFailed) and platform/win32.h
// judges Windows calls (failureOfCall, failureOfMenuCall, failureByThreadError);
// actions/action_steps.h has the steps the actions share (magnitude of an identifier or height,
// item text with its accelerator, the menu-bar redraw).
#pragma once

#include "contract/run_data.h"
#include "platform/win32.h"
#include "store/stored_menu.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarnwick {

// Name equality: the whole text, byte for byte; case matters, nothing is trimmed, and two empty
// names are equal. Inline, so that the lookups compare in their own loop.
inline bool namesEqual(std::string_view a, std::string_view b) {
    return a == b;
}

// The name a submenu gets from the text of the item that opens it (Load Menu Bar's names, an
// outline's submenu without name=): the text with every '&' removed and nothing else changed (a
// doubled "&&" loses both).
std::string submenuNameFromText(std::string_view text);

// Stored-menu lookup: the first record of storedMenus with that name, or null.
StoredMenu* findStoredMenu(RunData& rd, std::string_view name);

// The first record of storedMenus whose own menu is `menu`, or null. The handles of the records'
// submenus tables are not compared.
StoredMenu* findStoredMenuByHandle(RunData& rd, HMENU menu);

// The first record of storedMenus whose submenus table holds an entry for `menu`, or null.
StoredMenu* findStoredMenuBySubmenu(RunData& rd, HMENU menu);

// The record of storedMenus with that serial, or null when it has been removed meanwhile.
StoredMenu* findStoredMenuBySerial(RunData& rd, uint32_t serial);

// Submenu lookup: the first entry of the menu's submenus table with that name, or null.
SubmenuEntry* findSubmenu(StoredMenu& stored, std::string_view name);

// What menu resolution gives: the stored menu named by the routine and the menu to work on.
struct MenuTarget {
    StoredMenu* stored;  // the stored menu itself, also when `menu` is one of its submenus
    HMENU menu;          // its own menu for an empty submenu name, otherwise the named submenu's
};

// Menu resolution: the stored menu of `menuName`; with an empty `submenuName` its own menu (even
// when its table holds an entry with an empty name), otherwise the menu of its first submenu entry
// of that name. Nothing when either is not found.
std::optional<MenuTarget> resolveMenu(RunData& rd, std::string_view menuName, std::string_view submenuName);

// A new stored menu's name: popup menus and menu bars share one namespace, so a stored name is
// refused with 183 (kNameTaken), an empty one with 13 (kEmptyName); no stored name is empty, so at
// most one is reported. True when the name is free.
bool nameIsFreeOrReport(RunData& rd, std::string_view name);

// How a routine reads its "Position Method (0=Identifier, 1=Position)" parameter.
enum class PositionMethodRule {
    OneMeansPosition,      // 1 is by position, every other value by identifier: most routines
    NonZeroMeansPosition,  // every non-zero value is by position: Add Item, Add Line Break and Delete Item only
};

// Item addressing: the item value (an identifier, or a zero-based position in the target menu),
// passed to Windows unchanged, read by the routine's rule.
ItemAddress addressItem(int32_t item,
                        int32_t positionMethod,
                        PositionMethodRule rule = PositionMethodRule::OneMeansPosition);

// Store purge: removes from storedMenus every record whose menu fails IsMenu or waits for its
// destruction (store/menus_on_screen.h); the others keep their order. ownedMenus is left alone.
void purgeStore(RunData& rd);

// Submenu table purge: removes from the record's submenus every entry whose menu fails IsMenu or
// waits for its destruction.
void purgeSubmenus(StoredMenu& stored);

// Appends the record of a menu the object created (Create Popup Menu, Create Menu Bar) to storedMenus, and an equal
// record to ownedMenus so that the object's end destroys the menu. Both or neither are appended.
void storeCreatedMenu(RunData& rd, const std::string& name, HMENU menu, bool isPopup);

// Appends the record of a menu taken from the application window to storedMenus only: the object
// never destroys it at its end.
void storeTakenMenu(RunData& rd,
                    const std::string& name,
                    HMENU menu,
                    bool isPopup,
                    std::vector<SubmenuEntry> submenus = {});

// Removes the record with that serial from storedMenus, if it is still there; the others keep
// their order.
void removeStoredMenu(RunData& rd, uint32_t serial);

// Removes from both sequences every record made before the one with that serial (Delete All
// Menus): the records made later, by events run meanwhile, stay.
void removeRecordsMadeBefore(RunData& rd, uint32_t serial);

// Removes from ownedMenus every entry of `menu`, which the object has just destroyed itself: its
// end must not destroy that handle again, nor Delete All Menus stop at it.
void forgetOwnedMenu(RunData& rd, HMENU menu);

// The object's end: destroys the menu of every ownedMenus entry, first to last (a handle that is
// already gone fails harmlessly and is not reported; a bar the window shows is taken off it first,
// and a menu on the screen is destroyed when its menu loop ends), then frees both sequences with their
// records and names, and the icon bank's sequence (its bitmaps may still show in menus that
// outlive the object, so they are not destroyed).
void releaseStore(RunData& rd);

}  // namespace tarnwick
