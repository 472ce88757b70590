// The menu store: the one place where routines find their stored menus, submenus and items, and
// where records are made, removed and released. The sequences themselves are RunData's
// `storedMenus` and `ownedMenus` (ordered, searched linearly, the first match wins) and each
// record's `submenus` table; only the functions below change them, from the object's creation
// (newStoreLists) to its end (releaseStore), and a record is found by name, handle or serial only
// through the lookups below. A routine that only reads may walk storedMenus or a table itself,
// where it takes every record in turn rather than finding one: the names and counts by index
// (StoredMenuAt$, TotalStoredMenus, StoredSubmenuAt$, TotalSubmenus, GrandTotalItems), "Popup is
// Open" of any menu and the shortcuts' search in store order.
//
// A record is named by its serial (StoredMenu::serial), given once and never reused: its ownedMenus
// copy has the same serial, and the functions that remove one record take its serial. Names come
// back when the application deletes a menu and creates another of that name, and Windows may give
// a destroyed menu's handle to a new menu, so neither identifies a record across an event. A menu
// known by its handle alone (the bar that leaves the window) gives its owned record's serial once
// (ownedSerialOf), right after the handle was read. Delete Menu alone forgets owned records by
// name, every one of the deleted menu's name (forgetOwnedMenusNamed).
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
#include "store/gdi_objects.h"
#include "store/stored_menu.h"
#include "store/submenu_name.h"

#include <cstdint>
#include <memory>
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
// of that name. Nothing when either is not found. The names are the host's texts, read in place.
std::optional<MenuTarget> resolveMenu(RunData& rd, const char* menuName, const char* submenuName);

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
inline ItemAddress addressItem(int32_t item,
                               int32_t positionMethod,
                               PositionMethodRule rule = PositionMethodRule::OneMeansPosition) {
    const bool byPosition =
        rule == PositionMethodRule::NonZeroMeansPosition ? positionMethod != 0 : positionMethod == 1;
    return ItemAddress{static_cast<UINT>(item), byPosition};
}

// The sequences of a new object, made before any field of its record is written, so that a
// failure (out of memory) leaves the record as the host gave it: the stored and owned menus, the
// icon bank and the list of the brushes and bitmaps the object makes (store/gdi_objects.h).
struct StoreLists {
    std::unique_ptr<StoredMenus> storedMenus;
    std::unique_ptr<StoredMenus> ownedMenus;
    std::unique_ptr<IconBank> iconBank;
    std::unique_ptr<GdiObjects> gdiObjects;
};
StoreLists newStoreLists();

// Gives the object its sequences and the first serial; nothing here can fail.
void adoptStoreLists(RunData& rd, StoreLists lists) noexcept;

// Store purge: removes from storedMenus every record whose menu fails IsMenu or waits for its
// destruction (store/menus_on_screen.h); the others keep their order. ownedMenus is left alone.
void purgeStore(RunData& rd);

// Submenu table purge: removes from the record's submenus every entry whose menu fails IsMenu or
// waits for its destruction.
void purgeSubmenus(StoredMenu& stored);

// Appends an entry to the record's submenus table (Add Submenu): the table is flat, so a submenu
// at any depth below the record's menu is reached by the two names.
void addSubmenuEntry(StoredMenu& stored, const std::string& name, HMENU menu);

// The submenu entry of that menu in the record's table, the first one, or null.
const SubmenuEntry* findSubmenuByHandle(const StoredMenu& stored, HMENU menu);

// Appends the record of a menu the object created (Create Popup Menu, Create Menu Bar, Build Menu
// from Outline, with the submenus it made) to storedMenus, and an equal record without the table
// to ownedMenus so that the object's end destroys the menu. Both or neither are appended.
void storeCreatedMenu(RunData& rd,
                      const std::string& name,
                      HMENU menu,
                      bool isPopup,
                      std::vector<SubmenuEntry> submenus = {});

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

// The serial the next record will get: every record made from now on has this serial or a later one.
uint32_t nextRecordSerial(const RunData& rd);

// Removes from both sequences every record made before the one with that serial (Delete All
// Menus): the records made later, by events run meanwhile, stay.
void removeRecordsMadeBefore(RunData& rd, uint32_t serial);

// The serial of the ownedMenus record of `menu` (the last listed), or nothing when the object did
// not create it. A handle that Windows gave again after its menu was destroyed belongs to the newer record.
std::optional<uint32_t> ownedSerialOf(const RunData& rd, HMENU menu);

// Removes the ownedMenus record with that serial, whose menu the object has destroyed (or is
// destroying) itself: its end must not destroy that handle again, nor Delete All Menus stop at it.
void forgetOwnedMenu(RunData& rd, uint32_t serial);

// Delete Menu: removes every ownedMenus record of that name, the deleted menu's own and any that a
// menu of the name made earlier left when a purge dropped its stored record: the menu of the name
// is destroyed now, so the object's end destroys none of their handles.
void forgetOwnedMenusNamed(RunData& rd, std::string_view name);

// Delete All Menus: destroys the menu of every record of storedMenus (store/disposal.h), or of
// ownedMenus (taking a bar off the window first), first to last as they were listed, until one
// fails, and gives that failure. A record whose menu is gone already is passed over: a menu that
// the host destroyed, or one stored twice (a bar loaded again, a window menu loaded twice), is no
// failure of this deletion; so is a record that an action run meanwhile removed (SetMenu sends the
// window messages that the host may act on). The records stay (removeRecordsMadeBefore).
std::optional<int32_t> destroyEveryStoredMenu(RunData& rd);
std::optional<int32_t> destroyEveryOwnedMenu(RunData& rd);

// The object's end: destroys the menu of every ownedMenus entry, first to last, each entry leaving
// the list as its menu goes (a handle that is already gone fails harmlessly and is not reported; a
// bar the window shows is taken off it first, and a menu on the screen is destroyed when its menu
// loop ends; a menu that an action creates meanwhile goes too), then frees both sequences with
// their records and names, and the icon bank's sequence (its bitmaps may still show in menus that
// outlive the object, so they are not destroyed).
void releaseStore(RunData& rd);

}  // namespace tarnwick
