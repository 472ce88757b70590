// The host's editor as far as the DLL can see it: the three ACE menus walked as the editor shows
// them, each titled ACE found by its place in them, and GetProperties called with an editor
// header of the host's own.
//
// How a title names an ACE: every item of a kind's menu has a path, the titles of the submenus
// above it and then its own, outermost first ("Stored Menus", "Exclusion Rectangle",
// "Left Side"). A name given to the host is compared with the end of each path, whole titles
// only, the titles joined with "/": "Left Side", "Exclusion Rectangle/Left Side" and
// "Stored Menus/Exclusion Rectangle/Left Side" all compare with that item. Exactly one ACE of the
// kind must match, so a title that appears twice in one kind needs as much of its path as tells
// the two apart: expression "Exclusion Rectangle/Left Side" is 4, "Item Rectangle/Left Side" 19.
// A "/" inside a title stays part of it ("Create/Delete Menus", "From Bitmap/Bank"). An
// expression is also found by its keyword, with or without its "(": "LastPopupItem(".
#pragma once

#include "library.h"
#include "value.h"

#include <windows.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tarnwick::host {

// One position of a menu, as a depth-first walk meets it: a submenu's entries follow its own.
struct MenuEntry {
    std::vector<std::string> submenus;  // titles of the submenus above it, outermost first
    std::string text;                   // empty for a separator
    UINT id = 0;                        // GetMenuItemID: 0 a separator, 0xFFFFFFFF a submenu
    UINT state = 0;                     // GetMenuState by position
    bool isSeparator = false;
    bool isSubmenu = false;

    std::string path() const;  // the submenus joined with "/"; empty at the root
};

// Every entry of the menu and its submenus. Texts are read with room for 255 characters and ended
// at the count GetMenuStringA returns.
std::vector<MenuEntry> walkMenu(HMENU menu);

// A text item of an ACE menu with the ACE it stands for.
struct AceMenuItem {
    std::vector<std::string> submenus;
    std::string title;
    uint16_t menuId = 0;
    int code = -1;  // what the kind's code-from-menu export gives for the id
};

// Asks the kind's menu export for its menu, walks it, maps every text item's identifier back with
// the kind's code-from-menu export, and destroys the menu. A missing menu is a violation and
// gives no items.
std::vector<AceMenuItem> readAceMenu(const Library& library, AceKind kind);

// Whether a name given to the host compares with the item's path by the rule above.
bool nameMatchesPath(std::string_view name, const std::vector<std::string>& submenus, std::string_view title);

// "Stored Menus/Exclusion Rectangle/Left Side".
std::string joinPath(const std::vector<std::string>& submenus, std::string_view title);

// GetProperties and the editor routine it calls back.
inline constexpr size_t kEditorHeaderSize = 512;
inline constexpr size_t kEditorRoutineAt = 340;  // byte of the editor header
inline constexpr size_t kPropertyWordsRead = 4;  // words of the property table the host looks at

struct EditorRoutineCall {
    uint32_t args[5] = {};                            // as the DLL passed them: edit data, 1, property table, 1, 1
    uint32_t propertyWords[kPropertyWordsRead] = {};  // the table's first words
};

struct PropertiesOutcome {
    uint32_t result = 0;  // what GetProperties answered
    std::vector<EditorRoutineCall> calls;
};

// Calls GetProperties(editor header, edit data, 0) with a header of the host's own whose byte 340
// holds the editor routine, and records every call of that routine.
PropertiesOutcome callGetProperties(const Library& library, uint32_t editData);

}  // namespace tarnwick::host
