// Queries about the store, menus and items. None of them changes anything or reports an error: a
// menu or submenu that is not stored, an item that does not exist and a failing Windows call give
// -1, or the empty string for a text, unless a query passes Windows' own answer through.
//
// A text result is a name held by the store (valid until the store changes), the constant empty
// string, or, for item and accelerator texts, a buffer from the host.
#include "events/expressions.h"

#include "platform/win32.h"
#include "store/store.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

namespace tarnwick {
namespace {

constexpr int32_t kNotFound = -1;
constexpr UINT kMenuTextBufferSize = 256;

// Expressions 4-7: one side of the stored menu's exclusion rectangle, as action 18 last set it.
int32_t exclusionSide(RunData& rd, Parameters& in, LONG RECT::*side) {
    const std::string name = in.text();
    const StoredMenu* stored = findStoredMenu(rd, name);
    return stored ? stored->exclusionRect.*side : kNotFound;
}

// An index below 0 gives the first entry, one past the end the last; the sequence is not empty.
size_t clampIndex(int32_t index, size_t size) {
    if (index < 0) {
        return 0;
    }
    return std::min(static_cast<size_t>(index), size - 1);
}

// Expressions 16 and 49: the item's whole text, at most 255 characters, read into the caller's
// buffer, or nothing when the item does not exist or has no text.
using MenuTextBuffer = std::array<char, kMenuTextBufferSize>;

std::optional<std::string_view> menuText(RunData& rd, Parameters& in, MenuTextBuffer& buffer) {
    const std::string menuName = in.text();
    const std::string submenuName = in.text();
    const int32_t item = in.integer();
    const int32_t positionMethod = in.integer();

    const auto target = resolveMenu(rd, menuName, submenuName);
    if (!target) {
        return std::nullopt;
    }
    const std::string_view text = menuText(target->menu, addressItem(item, positionMethod), buffer);
    if (text.empty()) {
        return std::nullopt;
    }
    return text;
}

// A host buffer of exactly the text's length plus one, holding the text and its zero.
const char* hostCopy(RunData& rd, std::string_view text) {
    char* buffer = getStringBuffer(rd, static_cast<uint32_t>(text.size() + 1));
    if (!buffer) {
        return kEmptyText;
    }
    std::memcpy(buffer, text.data(), text.size());
    buffer[text.size()] = '\0';
    return buffer;
}

// Expressions 19-22: one side of the item's rectangle on the screen. Windows knows it only while
// the menu is shown.
int32_t itemRectSide(RunData& rd, Parameters& in, LONG RECT::*side) {
    const std::string menuName = in.text();
    const std::string submenuName = in.text();
    const int32_t position = in.integer();

    const auto target = resolveMenu(rd, menuName, submenuName);
    if (!target) {
        return kNotFound;
    }
    RECT rect{};
    if (!GetMenuItemRect(nullptr, target->menu, static_cast<UINT>(position), &rect)) {
        return kNotFound;
    }
    return rect.*side;
}

// Expressions 50 and 51: cursor + (frame coordinate - mouse's frame coordinate), worked out in 64
// bits so that no step overflows; a screen coordinate beyond the 32-bit range is held at its end.
int32_t frameToScreen(RunData&, Parameters& in, LONG POINT::*axis) {
    const int32_t inFrame = in.integer();
    const int32_t mouseInFrame = in.integer();

    POINT cursor{};
    if (!GetCursorPos(&cursor)) {
        return kNotFound;
    }
    const int64_t onScreen = int64_t{cursor.*axis} + (int64_t{inFrame} - int64_t{mouseInFrame});
    return static_cast<int32_t>(
        std::clamp<int64_t>(onScreen, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

}  // namespace

// Windows' answer unchanged: a position for Position Method 1, else an identifier; -1 for none.
int32_t defaultItem(RunData& rd, Parameters& in) {
    const std::string menuName = in.text();
    const std::string submenuName = in.text();
    const int32_t positionMethod = in.integer();

    const auto target = resolveMenu(rd, menuName, submenuName);
    if (!target) {
        return kNotFound;
    }
    const ItemAddress at = addressItem(0, positionMethod);
    return static_cast<int32_t>(GetMenuDefaultItem(target->menu, at.fByPosition(), GMDI_USEDISABLED));
}

// 0 stands for the screen's height.
int32_t maxHeight(RunData& rd, Parameters& in) {
    const std::string menuName = in.text();
    const std::string submenuName = in.text();

    const auto target = resolveMenu(rd, menuName, submenuName);
    if (!target) {
        return kNotFound;
    }
    const auto info = menuInfo(target->menu, MIM_MAXHEIGHT);
    return info ? static_cast<int32_t>(info->cyMax) : kNotFound;
}

int32_t excRectLeft(RunData& rd, Parameters& in) {
    return exclusionSide(rd, in, &RECT::left);
}

int32_t excRectTop(RunData& rd, Parameters& in) {
    return exclusionSide(rd, in, &RECT::top);
}

int32_t excRectRight(RunData& rd, Parameters& in) {
    return exclusionSide(rd, in, &RECT::right);
}

int32_t excRectBottom(RunData& rd, Parameters& in) {
    return exclusionSide(rd, in, &RECT::bottom);
}

const char* storedMenuAt(RunData& rd, Parameters& in) {
    const int32_t index = in.integer();

    const StoredMenus& stored = *rd.storedMenus;
    if (stored.empty()) {
        return kEmptyText;
    }
    return stored[clampIndex(index, stored.size())].name.c_str();
}

const char* storedSubmenuAt(RunData& rd, Parameters& in) {
    const std::string menuName = in.text();
    const int32_t index = in.integer();

    const StoredMenu* stored = findStoredMenu(rd, menuName);
    if (!stored || stored->submenus.empty()) {
        return kEmptyText;
    }
    return stored->submenus[clampIndex(index, stored->submenus.size())].name.c_str();
}

int32_t totalStoredMenus(RunData& rd, Parameters&) {
    return static_cast<int32_t>(rd.storedMenus->size());
}

// Windows' count unchanged, -1 for a handle that no longer names a menu.
int32_t totalItems(RunData& rd, Parameters& in) {
    const std::string menuName = in.text();
    const std::string submenuName = in.text();

    const auto target = resolveMenu(rd, menuName, submenuName);
    if (!target) {
        return kNotFound;
    }
    return GetMenuItemCount(target->menu);
}

// The table of named submenus is flat, so this counts the items at every depth that has a name;
// each count is added as Windows gives it, -1 included.
int32_t grandTotalItems(RunData& rd, Parameters& in) {
    const std::string name = in.text();

    const StoredMenu* stored = findStoredMenu(rd, name);
    if (!stored) {
        return kNotFound;
    }
    int32_t total = GetMenuItemCount(stored->menu);
    for (const SubmenuEntry& entry : stored->submenus) {
        total += GetMenuItemCount(entry.menu);
    }
    return total;
}

int32_t totalSubmenus(RunData& rd, Parameters& in) {
    const std::string name = in.text();

    const StoredMenu* stored = findStoredMenu(rd, name);
    return stored ? static_cast<int32_t>(stored->submenus.size()) : kNotFound;
}

// The lowest position whose item has the identifier. The count is asked again before each step.
int32_t idToPos(RunData& rd, Parameters& in) {
    const std::string menuName = in.text();
    const std::string submenuName = in.text();
    const int32_t identifier = in.integer();

    const auto target = resolveMenu(rd, menuName, submenuName);
    if (!target || GetMenuItemCount(target->menu) < 0) {
        return kNotFound;
    }
    for (int32_t position = 0; position < GetMenuItemCount(target->menu); ++position) {
        const auto info = itemInfo(target->menu, ItemAddress::atPosition(position), MIIM_ID);
        if (info && info->wID == static_cast<UINT>(identifier)) {
            return position;
        }
    }
    return kNotFound;
}

int32_t posToId(RunData& rd, Parameters& in) {
    const std::string menuName = in.text();
    const std::string submenuName = in.text();
    const int32_t position = in.integer();

    const auto target = resolveMenu(rd, menuName, submenuName);
    if (!target) {
        return kNotFound;
    }
    const auto info = itemInfo(target->menu, ItemAddress::atPosition(position), MIIM_ID);
    return info ? static_cast<int32_t>(info->wID) : kNotFound;
}

// The text before the first TAB: what the item shows in its text column.
const char* itemText(RunData& rd, Parameters& in) {
    MenuTextBuffer buffer;
    const auto text = menuText(rd, in, buffer);
    if (!text) {
        return kEmptyText;
    }
    return hostCopy(rd, text->substr(0, text->find('\t')));
}

// 2 for an item that opens a submenu, 1 for every other kind of item.
int32_t itemType(RunData& rd, Parameters& in) {
    const std::string menuName = in.text();
    const std::string submenuName = in.text();
    const int32_t item = in.integer();
    const int32_t positionMethod = in.integer();

    const auto target = resolveMenu(rd, menuName, submenuName);
    if (!target) {
        return kNotFound;
    }
    const auto info = itemInfo(target->menu, addressItem(item, positionMethod), MIIM_FTYPE | MIIM_SUBMENU);
    if (!info) {
        return kNotFound;
    }
    return info->hSubMenu ? 2 : 1;
}

// The name of the submenu the item opens, looked up in the whole table of the stored menu named
// first, whichever of its submenus holds the item.
const char* itemSubmenu(RunData& rd, Parameters& in) {
    const std::string menuName = in.text();
    const std::string submenuName = in.text();
    const int32_t item = in.integer();
    const int32_t positionMethod = in.integer();

    const auto target = resolveMenu(rd, menuName, submenuName);
    if (!target) {
        return kEmptyText;
    }
    const auto info = itemInfo(target->menu, addressItem(item, positionMethod), MIIM_SUBMENU);
    if (!info || !info->hSubMenu) {
        return kEmptyText;
    }
    for (const SubmenuEntry& entry : target->stored->submenus) {
        if (entry.menu == info->hSubMenu) {
            return entry.name.c_str();
        }
    }
    return kEmptyText;
}

int32_t itemRectLeft(RunData& rd, Parameters& in) {
    return itemRectSide(rd, in, &RECT::left);
}

int32_t itemRectTop(RunData& rd, Parameters& in) {
    return itemRectSide(rd, in, &RECT::top);
}

int32_t itemRectRight(RunData& rd, Parameters& in) {
    return itemRectSide(rd, in, &RECT::right);
}

int32_t itemRectBottom(RunData& rd, Parameters& in) {
    return itemRectSide(rd, in, &RECT::bottom);
}

// Windows' answer unchanged: the position of the item at the screen point, or -1.
int32_t itemAtPoint(RunData& rd, Parameters& in) {
    const std::string menuName = in.text();
    const std::string submenuName = in.text();
    const int32_t x = in.integer();
    const int32_t y = in.integer();

    const auto target = resolveMenu(rd, menuName, submenuName);
    if (!target) {
        return kNotFound;
    }
    return MenuItemFromPoint(nullptr, target->menu, POINT{x, y});
}

// 0 no checkmark space, 1 the normal space, 2 a space shared with the item bitmap. No space wins
// when both style bits are set.
int32_t checkSpace(RunData& rd, Parameters& in) {
    const std::string menuName = in.text();
    const std::string submenuName = in.text();

    const auto target = resolveMenu(rd, menuName, submenuName);
    if (!target) {
        return kNotFound;
    }
    const auto info = menuInfo(target->menu, MIM_STYLE);
    if (!info) {
        return kNotFound;
    }
    if (info->dwStyle & MNS_NOCHECK) {
        return 0;
    }
    return (info->dwStyle & MNS_CHECKORBMP) ? 2 : 1;
}

// Everything after the first TAB, later TABs included; empty when the text has no TAB.
const char* itemKeyAccelText(RunData& rd, Parameters& in) {
    MenuTextBuffer buffer;
    const auto text = menuText(rd, in, buffer);
    if (!text) {
        return kEmptyText;
    }
    const size_t tab = text->find('\t');
    return hostCopy(rd, tab == std::string_view::npos ? std::string_view() : text->substr(tab + 1));
}

int32_t frameToScreenX(RunData& rd, Parameters& in) {
    return frameToScreen(rd, in, &POINT::x);
}

int32_t frameToScreenY(RunData& rd, Parameters& in) {
    return frameToScreen(rd, in, &POINT::y);
}

}  // namespace tarnwick
