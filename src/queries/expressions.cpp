// Queries about the store, menus and items. None of them changes anything or reports an error: a
// menu or submenu that is not stored, an item that does not exist and a failing Windows call give
// -1, or the empty string for a text, unless a query passes Windows' own answer through.
//
// A text result is a name held by the store (valid until the store changes), the constant empty
// string, or, for item and accelerator texts, a buffer from the host.
#include "queries/expressions.h"

#include "contract/host_services.h"
#include "platform/win32.h"
#include "store/store.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <limits>
#include <optional>
#include <string_view>

namespace tarnwick {
namespace {

constexpr int32_t kNotFound = -1;
constexpr UINT kMenuTextBufferSize = 256;

// An index below 0 gives the first entry, one past the end the last; the sequence is not empty.
size_t clampIndex(int32_t index, size_t size) {
    if (index < 0) {
        return 0;
    }
    return std::min(static_cast<size_t>(index), size - 1);
}

// Text of Item and Accelerator Text: the item's whole text, at most 255 characters, read into the caller's
// buffer, or nothing when the item does not exist or has no text.
using MenuTextBuffer = std::array<char, kMenuTextBufferSize>;

std::optional<std::string_view> wholeText(MenuTarget target, ItemAt at, MenuTextBuffer& buffer) {
    const std::string_view text = menuText(target.menu, at, buffer);
    if (text.empty()) {
        return std::nullopt;
    }
    return text;
}

}  // namespace

// Windows' answer unchanged: a position for Position Method 1, else an identifier; -1 for none.
int32_t defaultItem(RunData&, MenuTarget target, int32_t positionMethod) {
    const ItemAddress at = addressItem(0, positionMethod);
    return static_cast<int32_t>(GetMenuDefaultItem(target.menu, at.fByPosition(), GMDI_USEDISABLED));
}

// 0 stands for the screen's height.
int32_t maxHeight(RunData&, MenuTarget target) {
    const auto info = menuInfo(target.menu, MIM_MAXHEIGHT);
    return info ? static_cast<int32_t>(info->cyMax) : kNotFound;
}

const char* storedMenuAt(RunData& rd, int32_t index) {
    const StoredMenus& stored = *rd.storedMenus;
    if (stored.empty()) {
        return kEmptyText;
    }
    return stored[clampIndex(index, stored.size())].name.c_str();
}

const char* storedSubmenuAt(RunData&, StoredMenu& stored, int32_t index) {
    if (stored.submenus.empty()) {
        return kEmptyText;
    }
    return stored.submenus[clampIndex(index, stored.submenus.size())].name.c_str();
}

int32_t totalStoredMenus(RunData& rd) {
    return static_cast<int32_t>(rd.storedMenus->size());
}

// Windows' count unchanged, -1 for a handle that no longer names a menu.
int32_t totalItems(RunData&, MenuTarget target) {
    return GetMenuItemCount(target.menu);
}

// The table of named submenus is flat, so this counts the items at every depth that has a name;
// each count is added as Windows gives it, -1 included.
int32_t grandTotalItems(RunData&, StoredMenu& stored) {
    int32_t total = GetMenuItemCount(stored.menu);
    for (const SubmenuEntry& entry : stored.submenus) {
        total += GetMenuItemCount(entry.menu);
    }
    return total;
}

int32_t totalSubmenus(RunData&, StoredMenu& stored) {
    return static_cast<int32_t>(stored.submenus.size());
}

// The lowest position whose item has the identifier. The count is asked again before each step.
int32_t idToPos(RunData&, MenuTarget target, int32_t identifier) {
    if (GetMenuItemCount(target.menu) < 0) {
        return kNotFound;
    }
    for (int32_t position = 0; position < GetMenuItemCount(target.menu); ++position) {
        const auto info = itemInfo(target.menu, ItemAddress::atPosition(position), MIIM_ID);
        if (info && info->wID == static_cast<UINT>(identifier)) {
            return position;
        }
    }
    return kNotFound;
}

int32_t posToId(RunData&, MenuTarget target, int32_t position) {
    const auto info = itemInfo(target.menu, ItemAddress::atPosition(position), MIIM_ID);
    return info ? static_cast<int32_t>(info->wID) : kNotFound;
}

// The text before the first TAB: what the item shows in its text column.
const char* itemText(RunData& rd, MenuTarget target, ItemAt at) {
    MenuTextBuffer buffer;
    const auto text = wholeText(target, at, buffer);
    if (!text) {
        return kEmptyText;
    }
    return copyToStringBuffer(rd, text->substr(0, text->find('\t')));
}

// 2 for an item that opens a submenu, 1 for every other kind of item.
int32_t itemType(RunData&, MenuTarget target, ItemAt at) {
    const auto info = itemInfo(target.menu, at, MIIM_FTYPE | MIIM_SUBMENU);
    if (!info) {
        return kNotFound;
    }
    return info->hSubMenu ? 2 : 1;
}

// The name of the submenu the item opens, looked up in the whole table of the stored menu named
// first, whichever of its submenus holds the item.
const char* itemSubmenu(RunData&, MenuTarget target, ItemAt at) {
    const auto info = itemInfo(target.menu, at, MIIM_SUBMENU);
    if (!info || !info->hSubMenu) {
        return kEmptyText;
    }
    const SubmenuEntry* entry = findSubmenuByHandle(*target.stored, info->hSubMenu);
    return entry ? entry->name.c_str() : kEmptyText;
}

// Windows knows an item's rectangle only while the menu is shown.
int32_t itemRectSide(MenuTarget target, int32_t position, LONG RECT::*side) {
    RECT rect{};
    if (!GetMenuItemRect(nullptr, target.menu, static_cast<UINT>(position), &rect)) {
        return kNotFound;
    }
    return rect.*side;
}

// Windows' answer unchanged: the position of the item at the screen point, or -1.
int32_t itemAtPoint(RunData&, MenuTarget target, POINT onScreen) {
    return MenuItemFromPoint(nullptr, target.menu, onScreen);
}

// 0 no checkmark space, 1 the normal space, 2 a space shared with the item bitmap. No space wins
// when both style bits are set.
int32_t checkSpace(RunData&, MenuTarget target) {
    const auto info = menuInfo(target.menu, MIM_STYLE);
    if (!info) {
        return kNotFound;
    }
    if (info->dwStyle & MNS_NOCHECK) {
        return 0;
    }
    return (info->dwStyle & MNS_CHECKORBMP) ? 2 : 1;
}

// Everything after the first TAB, later TABs included; empty when the text has no TAB.
const char* itemKeyAccelText(RunData& rd, MenuTarget target, ItemAt at) {
    MenuTextBuffer buffer;
    const auto text = wholeText(target, at, buffer);
    if (!text) {
        return kEmptyText;
    }
    const size_t tab = text->find('\t');
    return copyToStringBuffer(rd, tab == std::string_view::npos ? std::string_view() : text->substr(tab + 1));
}

// cursor + (frame coordinate - mouse's frame coordinate), worked out in 64 bits so that no step
// overflows; a screen coordinate beyond the 32-bit range is held at its end.
int32_t frameToScreen(int32_t inFrame, int32_t mouseInFrame, LONG POINT::*axis) {
    POINT cursor{};
    if (!GetCursorPos(&cursor)) {
        return kNotFound;
    }
    const int64_t onScreen = int64_t{cursor.*axis} + (int64_t{inFrame} - int64_t{mouseInFrame});
    return static_cast<int32_t>(
        std::clamp<int64_t>(onScreen, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

}  // namespace tarnwick
