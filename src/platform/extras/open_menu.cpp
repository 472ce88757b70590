#include "platform/extras/open_menu.h"

#include "platform/win32.h"

#include <array>
#include <string_view>

namespace tarnwick {
namespace {

constexpr const char* kPopupMenuClass = "#32768";

bool isPopupMenuWindow(HWND window) {
    std::array<char, 8> name{};
    const int length = GetClassNameA(window, name.data(), static_cast<int>(name.size()));
    return length > 0 && std::string_view(name.data(), static_cast<size_t>(length)) == kPopupMenuClass;
}

HMENU menuOfWindow(HWND window) {
    return reinterpret_cast<HMENU>(SendMessageA(window, MN_GETHMENU, 0, 0));
}

std::optional<int> highlightedItem(HMENU menu) {
    for (int position = 0, count = GetMenuItemCount(menu); position < count; ++position) {
        const UINT state = GetMenuState(menu, static_cast<UINT>(position), MF_BYPOSITION);
        if (state != static_cast<UINT>(-1) && (state & MF_HILITE)) {
            return position;
        }
    }
    return std::nullopt;
}

// The visible popup menu window after `after` (the first for null): every popup menu of the thread
// is a top-level window of the class, and FindWindowExA walks them in their order on the screen, the
// topmost first.
HWND nextVisiblePopup(HWND after) {
    HWND window = after;
    do {
        window = FindWindowExA(nullptr, window, kPopupMenuClass, nullptr);
    } while (window && !IsWindowVisible(window));
    return window;
}

HWND windowShowing(HMENU menu) {
    for (HWND window = nextVisiblePopup(nullptr); window; window = nextVisiblePopup(window)) {
        if (menuOfWindow(window) == menu) {
            return window;
        }
    }
    return nullptr;
}

}  // namespace

std::optional<OpenItem> openItemAt(POINT point) {
    const ThreadErrorKeeper keeper;
    const HWND window = WindowFromPoint(point);
    if (!window || !isPopupMenuWindow(window)) {
        return std::nullopt;
    }
    const HMENU menu = menuOfWindow(window);
    // With no window given, MenuItemFromPoint finds the popup's own.
    const int position = menu ? MenuItemFromPoint(nullptr, menu, point) : -1;
    if (position < 0) {
        return std::nullopt;
    }
    return OpenItem{menu, position};
}

std::optional<OpenItem> highlightedOpenItem() {
    const ThreadErrorKeeper keeper;
    for (HWND window = nextVisiblePopup(nullptr); window; window = nextVisiblePopup(window)) {
        const HMENU menu = menuOfWindow(window);
        if (const std::optional<int> position = menu ? highlightedItem(menu) : std::nullopt) {
            return OpenItem{menu, *position};
        }
    }
    return std::nullopt;
}

void redrawOpenMenu(HMENU menu) {
    const ThreadErrorKeeper keeper;
    if (const HWND window = windowShowing(menu)) {
        RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    }
}

}  // namespace tarnwick
