// The outline: a whole menu in one text, one item a line (lines end with LF or CR LF).
//
//     &File
//         &Open... | 11 | Ctrl+O
//         -
//         Open &Recent | 12 | | name=Recent
//             notes.txt | 40
//
// An item is `TEXT | IDENTIFIER | ACCELERATOR | FLAGS`; trailing fields may be left out, `||` is a
// `|` inside a field, and spaces around a field are not part of it. `-` alone is a separator. A line
// indented deeper (with spaces) than the one above makes the item above open a submenu, named by
// `name=NAME` or else by its text without '&' (as Load Menu Bar names them); an item with `name=`
// and nothing below it opens an empty submenu. FLAGS are words from `checked radio disabled default
// break name=NAME`, `name=` last (its name runs to the end of the field). Identifiers are 1 to 65535
// (a menu event carries 16 bits); none is 0. Blank lines and lines whose first non-blank character
// is `;` are passed over.
#pragma once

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
    bool opensSubmenu = false;
    std::string submenuName;  // the name of the submenu it opens
    std::vector<OutlineItem> children;
};

// Where an outline is wrong and how: "line 7, column 12: the identifier x12 is not a number from 1
// to 65535".
struct OutlineProblem {
    size_t line;
    size_t column;
    std::string what;

    std::string text() const;
};

struct OutlineReading {
    std::vector<OutlineItem> items;  // the top menu's
    std::optional<OutlineProblem> problem;
};

// Reads the whole text; on the first problem, the reading gives that problem and no items.
OutlineReading readOutline(std::string_view text);

// Writes the items in the form readOutline reads, four spaces for each level. Reading the text gives
// the same items when the outline can hold them; what the reader refuses (an identifier above
// 65535, a second default in a menu, the limits above) is written all the same, so that reading it
// reports the line, and a text the form cannot hold (exactly "-", starting with ';', spaces at its
// ends, a line break, empty with nothing after it) reads back as something else.
std::string writeOutline(const std::vector<OutlineItem>& items);

}  // namespace tarnwick
