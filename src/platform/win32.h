// The Windows calls that the object makes in several places, each platform quirk handled once,
// and the two ways a call is judged.
#pragma once

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace tarnwick {

// Windows' menu records as the object passes them: the ANSI forms of the 32-bit platform, with
// cbSize set and every member zero but those the caller fills for the mask.
static_assert(sizeof(MENUITEMINFOA) == 48);
static_assert(sizeof(MENUINFO) == 28);

inline MENUITEMINFOA newItemInfo(UINT mask) {
    MENUITEMINFOA info{};
    info.cbSize = sizeof info;
    info.fMask = mask;
    return info;
}

inline MENUINFO newMenuInfo(DWORD mask) {
    MENUINFO info{};
    info.cbSize = sizeof info;
    info.fMask = mask;
    return info;
}

// An item of a menu as Windows addresses it: an identifier, or a zero-based position, passed on
// unchanged.
struct ItemAddress {
    UINT item;
    bool byPosition;

    static ItemAddress atPosition(int position) { return ItemAddress{static_cast<UINT>(position), true}; }
    // For InsertMenuA, DeleteMenu, GetMenuStringA, CheckMenuRadioItem (MF_ flags).
    UINT flag() const { return byPosition ? MF_BYPOSITION : MF_BYCOMMAND; }
    // For Get/SetMenuItemInfoA, InsertMenuItemA, Get/SetMenuDefaultItem (a by-position argument).
    BOOL fByPosition() const { return byPosition ? TRUE : FALSE; }
};

// Reads of what a menu or an item holds, for the object's own use: the members the mask names, or
// nothing when the read fails. A read whose failure is reported is made with the call itself.
std::optional<MENUITEMINFOA> itemInfo(HMENU menu, ItemAddress at, UINT mask);
std::optional<MENUINFO> menuInfo(HMENU menu, DWORD mask);

// The item's text in the buffer, ended with a zero, at most one character less than the buffer
// holds; empty when the item has none or does not exist. GetMenuStringA does not end a truncated
// text under Wine (300 characters into 256 bytes gives 255 and no zero), so the count it returns
// says where the text ends.
inline std::string_view menuText(HMENU menu, ItemAddress at, std::span<char> buffer) {
    const int size = static_cast<int>(buffer.size());
    const int count = GetMenuStringA(menu, at.item, buffer.data(), size, at.flag());
    const auto length = static_cast<size_t>(std::clamp(count, 0, size - 1));
    buffer[length] = '\0';
    return std::string_view(buffer.data(), length);
}

// One item met on a walk down a menu's tree: the menu that holds it, its position there, and the
// members the walk read.
struct TreeItem {
    HMENU menu;
    int position;
    MENUITEMINFOA info;
};

// The walk down a menu's tree: appends to `items` every item of the menu and of the menus below it,
// read with the members `mask` names and MIIM_SUBMENU, depth first in item order (the order in which
// a search by identifier meets them), and notes each menu in `walked`. A menu that `walked` holds
// already (opened by two items, or met from an earlier start) is not walked again; an item that
// cannot be read is passed over.
void walkMenuTree(HMENU menu, UINT mask, std::vector<HMENU>& walked, std::vector<TreeItem>& items);

// The items of the menu's tree, as walkMenuTree meets them.
std::vector<TreeItem> itemsOfTree(HMENU menu, UINT mask);

// The menu and every menu below it, each once, in the order the walk meets them.
std::vector<HMENU> menusOfTree(HMENU menu);

// What one walk reads of a menu's tree for what goes with it: every menu, each once, in the order
// the walk meets them, and the background of each that has one; every item with its bitmaps
// (MIIM_BITMAP, MIIM_CHECKMARKS) and submenu.
struct MenuTreeRead {
    std::vector<HMENU> menus;
    std::vector<HBRUSH> backgrounds;
    std::vector<TreeItem> items;
};
MenuTreeRead readMenuTree(HMENU menu);

// The two ways a Windows call is judged. Each gives the code to report when the call failed and
// nothing when it succeeded; the caller reports with reportError and decides whether to go on.

// Judged by its result (FALSE, 0 or a null handle is a failure), with the thread error value
// cleared immediately before `call` (a lambda holding only the judged call or calls, giving the
// result), so that the code reported is the call's own and never one that an earlier call, of the
// host or of the object, left. A call that fails without setting a code (as Wine's menu calls do
// on a missing item or a dead handle) is reported with `codeWhenUnset`: the code Windows gives for
// that failure.
// The judging itself is out of line, so that each call site adds only its call.
std::optional<int32_t> failureOfResult(bool succeeded, int32_t codeWhenUnset);

template <typename Call>
std::optional<int32_t> failureOfCall(int32_t codeWhenUnset, Call&& call) {
    SetLastError(0);
    return failureOfResult(static_cast<bool>(call()), codeWhenUnset);
}

// Whether the handle still names a menu, asked for the object's own bookkeeping: Wine's IsMenu
// leaves 1401 for a dead handle, which would pass for the failure of a later step.
bool stillAMenu(HMENU menu);

// The same for a call on `menu` or on one of its items: a failure that leaves no code is reported
// with 1401 (ERROR_INVALID_MENU_HANDLE) when the handle no longer names a menu, and otherwise with
// `codeForLivingMenu` (1456, ERROR_MENU_ITEM_NOT_FOUND, for an item that is not there).
std::optional<int32_t> failureOfMenuResult(bool succeeded, HMENU menu, int32_t codeForLivingMenu);

template <typename Call>
std::optional<int32_t> failureOfMenuCall(HMENU menu, int32_t codeForLivingMenu, Call&& call) {
    SetLastError(0);
    return failureOfMenuResult(static_cast<bool>(call()), menu, codeForLivingMenu);
}

// Judged by the thread error value: clears it immediately before `calls` (a lambda holding only
// the judged call or calls), and a non-zero value afterwards is the failure and its code. This
// keeps an older failure, of the host or an earlier step, from passing as the call's own.
std::optional<int32_t> failureOfThreadError();

template <typename Calls>
std::optional<int32_t> failureByThreadError(Calls&& calls) {
    SetLastError(0);
    calls();
    return failureOfThreadError();
}

// SetMenu, judged by the thread error value and by its result: a refused SetMenu that leaves no
// code is reported with 1400 (ERROR_INVALID_WINDOW_HANDLE), the code Windows gives for it.
inline std::optional<int32_t> failureOfSetMenu(HWND window, HMENU menu) {
    BOOL attached = FALSE;
    std::optional<int32_t> failure = failureByThreadError([&] { attached = SetMenu(window, menu); });
    if (!attached && !failure) {
        failure = ERROR_INVALID_WINDOW_HANDLE;
    }
    return failure;
}

// A creation or load judged by the thread error value fails also when it gives a null handle
// although the value stayed 0 (Wine's LoadImageA on a file that is not a bitmap, CreatePopupMenu
// once the process has no menu handles left): the failure is then reported with `codeWhenUnset`,
// the code Windows gives for it, rather than a null passed on as a menu, brush or bitmap, or a 0
// that reads "Success.".
inline std::optional<int32_t> nullIsFailure(std::optional<int32_t> failure, const void* made, int32_t codeWhenUnset) {
    if (!failure && !made) {
        return codeWhenUnset;
    }
    return failure;
}

// For Windows calls that the object makes for its own bookkeeping, which no action's steps name
// (reads before a change, releases, the bounds of a range): gives the thread error value back at
// the end of its scope as it was at the start, so that a judged call that fails without setting an
// error reports what the action's own steps left.
class ThreadErrorKeeper {
  public:
    ThreadErrorKeeper() : error_(GetLastError()) {}
    ~ThreadErrorKeeper() {
        if (GetLastError() != error_) {
            SetLastError(error_);
        }
    }
    ThreadErrorKeeper(const ThreadErrorKeeper&) = delete;
    ThreadErrorKeeper& operator=(const ThreadErrorKeeper&) = delete;

  private:
    DWORD error_;
};

}  // namespace tarnwick
