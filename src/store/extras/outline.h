// The outline: a whole menu in one text, one item a line (lines end with LF or CR LF).
//
//     &File
//         &Open... | 11 | Ctrl+O
//         -
//         Open &Recent | 12 | | name=Recent
//             notes.txt | 40
//
// An item is `TEXT | IDENTIFIER | ACCELERATOR | FLAGS`; trailing fields may be left out, `||` is a
// `|` inside a field, and spaces around a field are not part of it. `-` alone is a separator, which
// takes an identifier and `break` alone. A line indented deeper (with spaces) than the one above
// makes the item above open a submenu, named by `name=NAME` or else by its text without '&' (as
// Load Menu Bar names them); an item with `name=` and nothing below it opens an empty submenu. FLAGS
// are words from `checked radio disabled default break toggles group role=ROLE stays-open help=TEXT
// name=NAME`, each once, `toggles` or `group` (store/extras/item_traits.h: the check toggles, the
// radio group's mark moves), ROLE one of `undo cut copy paste delete selectall`, and `stays-open`
// for an item whose choice keeps its menu open. The value of `help=` (the item's help,
// store/extras/item_help.h) and of `name=` runs to the end of the field, or is written in quotes
// (`help="Opens a file"`, `name=" Tools "`, `name=""`, a quote inside doubled), after which further
// flags may come; in quotes when it is empty, starts or ends with a blank or starts with a quote. A
// menu of a whole outline holds at most 127 items with help. Identifiers
// are 1 to 65535 (a menu event carries 16 bits); none is 0. Blank lines and lines whose first
// non-blank character is `;` are passed over.
#pragma once

#include "store/extras/item_traits.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarnwick {

// The limits of one outline, each refused with its own error.
constexpr size_t kMostOutlineCharacters = 1'000'000;
constexpr size_t kMostOutlineItems = 10'000;
constexpr size_t kMostOutlineLevels = 16;        // the top menu and 15 levels of submenus below it
constexpr size_t kMostItemTextCharacters = 255;  // the text, a TAB and the accelerator, as Text of Item reads it whole
constexpr size_t kMostHelpItemsInMenu = 127;     // the slots of a menu's help texts (store/extras/item_traits.h)

// A place in an outline: its line and its column (in bytes), both counted from 1.
struct OutlinePlace {
    size_t line = 0;
    size_t column = 0;
};

struct OutlineItem {
    std::string text;  // as the menu shows it, '&' included; empty for a separator
    uint32_t identifier = 0;
    std::string accelerator;
    bool separator = false;
    bool checked = false;
    bool radio = false;
    bool disabled = false;
    bool isDefault = false;
    bool lineBreak = false;
    ItemTraits traits;                // what it does by itself when it is chosen
    std::optional<std::string> help;  // its help when the outline gives one (`help=""`: none)
    bool opensSubmenu = false;
    std::string submenuName;  // the name of the submenu it opens
    std::vector<OutlineItem> children;
    OutlinePlace defaultAt;  // where its `default` is written, when it is
    OutlinePlace submenuAt;  // where its submenu's name is given: its `name=`, or else its text
};

// Where an outline is wrong and how: "line 7, column 12: the identifier x12 is not a number from 1
// to 65535".
struct OutlineProblem {
    OutlinePlace place;
    std::string what;

    std::string text() const;
};

// The reader's problem for a second item written default in a menu of the outline, and Apply Menu
// State's for a second one in a menu of the stored menu.
constexpr std::string_view kSecondDefaultItem = "a second default item in the same menu";

struct OutlineReading {
    std::vector<OutlineItem> items;  // the top menu's
    std::optional<OutlineProblem> problem;
};

// What an outline is held to besides its form.
enum class OutlineRules : uint8_t {
    WholeMenu,  // a menu to build: one default item in each of its menus, no two submenus of one name
    ItemsOnly,  // states to apply by identifier: the menus that hold the items judge their defaults
};

// Reads the whole text; on the first problem, the reading gives that problem and no items.
OutlineReading readOutline(std::string_view text, OutlineRules rules);

// Writes the items in the form readOutline reads, four spaces for each level. Reading the text gives
// the same items when the outline can hold them; what the reader refuses (an identifier above
// 65535, a second default in a menu, two submenus of one name, the limits above) is written all the
// same, so that reading it reports the line. What the form cannot hold reads back as something
// else: a text that is exactly "-" or starts with ';', blanks at the ends of a text or an
// accelerator, a line break in a text, a help or a name; a separator is written with its identifier and
// break alone.
std::string writeOutline(const std::vector<OutlineItem>& items);

}  // namespace tarnwick
