// What the menu suites check on the real menus and in the call record: the handles the DLL made,
// the items of a menu as Windows holds them, the errors the object reported.
#pragma once

#include "call_spy.h"
#include "hosted_object.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace tarnwick::test {

// RunData's lastError field, at the byte the object's record fixes.
inline constexpr size_t kLastErrorAt = 196;
inline constexpr const char* kOnError = "On Error";

// The handle that the DLL's most recent call of `function` (CreatePopupMenu, CreateMenu) returned.
inline HMENU lastMade(const host::CallSpy& spy, std::string_view function = "CreatePopupMenu") {
    const std::vector<host::CallRecord> calls = spy.calls(function);
    return calls.empty() ? nullptr : reinterpret_cast<HMENU>(static_cast<uintptr_t>(calls.back().result));
}

// The root that the DLL's last build made: its first call of `function` (CreatePopupMenu,
// CreateMenu) since the spy was cleared; the submenus come after it.
inline HMENU builtRoot(const host::CallSpy& spy, std::string_view function = "CreatePopupMenu") {
    return reinterpret_cast<HMENU>(static_cast<uintptr_t>(spy.calls(function).at(0).result));
}

// Creates a stored popup menu (action 0) or menu bar (action 1) and returns its handle.
inline HMENU makePopup(host::HostedObject& object, const host::CallSpy& spy, const char* name) {
    object.act("Create Popup Menu", name);
    return lastMade(spy, "CreatePopupMenu");
}
inline HMENU makeMenuBar(host::HostedObject& object, const host::CallSpy& spy, const char* name) {
    object.act("Create Menu Bar", name);
    return lastMade(spy, "CreateMenu");
}

// The codes of the object's "On Error" reports, in order, as lastError held at each trigger.
inline std::vector<int32_t> reportedErrors(const host::HostedObject& object) {
    const int onError = object.host().vocabulary().find(host::AceKind::Condition, kOnError).index;
    std::vector<int32_t> codes;
    for (const host::Trigger& trigger : object.triggers()) {
        if (trigger.condition == onError) {
            codes.push_back(trigger.field<int32_t>(kLastErrorAt));
        }
    }
    return codes;
}

// The names of the recorded calls that are among `functions`, in order.
inline std::vector<std::string> callsAmong(const host::CallSpy& spy,
                                           std::initializer_list<std::string_view> functions) {
    std::vector<std::string> names;
    for (const host::CallRecord& call : spy.calls()) {
        if (std::find(functions.begin(), functions.end(), call.function) != functions.end()) {
            names.push_back(call.function);
        }
    }
    return names;
}

// One item of a real menu, read by position.
struct MenuItem {
    bool exists = false;
    UINT id = 0;
    UINT type = 0;
    UINT state = 0;
    HMENU submenu = nullptr;
    std::string text;
};

inline MenuItem itemAt(HMENU menu, UINT position) {
    char text[256] = {};
    MENUITEMINFOA info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_ID | MIIM_FTYPE | MIIM_STATE | MIIM_SUBMENU | MIIM_STRING;
    info.dwTypeData = text;
    info.cch = sizeof text - 1;
    MenuItem item;
    item.exists = GetMenuItemInfoA(menu, position, TRUE, &info) != FALSE;
    if (item.exists) {
        item.id = info.wID;
        item.type = info.fType;
        item.state = info.fState;
        item.submenu = info.hSubMenu;
        // Wine does not terminate a truncated text: take the count.
        item.text.assign(text, std::min<size_t>(info.cch, sizeof text - 1));
    }
    return item;
}

inline MenuItem lastItem(HMENU menu) {
    const int count = GetMenuItemCount(menu);
    return count > 0 ? itemAt(menu, static_cast<UINT>(count - 1)) : MenuItem{};
}

// Appends plain text items with these identifiers, named "Item <id>", straight through USER32.
inline void appendItems(HMENU menu, std::initializer_list<UINT> ids) {
    for (UINT id : ids) {
        AppendMenuA(menu, MF_STRING, id, ("Item " + std::to_string(id)).c_str());
    }
}

// Everything but the members a MENUITEMINFOA's mask names is zero.
inline void expectOnlyNamedMembers(const MENUITEMINFOA& info) {
    EXPECT_EQ(info.cbSize, 48u);
    if (!(info.fMask & (MIIM_FTYPE | MIIM_TYPE))) {
        EXPECT_EQ(info.fType, 0u);
    }
    if (!(info.fMask & MIIM_STATE)) {
        EXPECT_EQ(info.fState, 0u);
    }
    if (!(info.fMask & MIIM_ID)) {
        EXPECT_EQ(info.wID, 0u);
    }
    if (!(info.fMask & MIIM_SUBMENU)) {
        EXPECT_EQ(info.hSubMenu, nullptr);
    }
    if (!(info.fMask & MIIM_CHECKMARKS)) {
        EXPECT_EQ(info.hbmpChecked, nullptr);
        EXPECT_EQ(info.hbmpUnchecked, nullptr);
    }
    if (!(info.fMask & MIIM_DATA)) {
        EXPECT_EQ(info.dwItemData, 0u);
    }
    if (!(info.fMask & (MIIM_STRING | MIIM_TYPE))) {
        EXPECT_EQ(info.dwTypeData, nullptr);
    }
    EXPECT_EQ(info.cch, 0u);
    if (!(info.fMask & MIIM_BITMAP)) {
        EXPECT_EQ(info.hbmpItem, nullptr);
    }
}

}  // namespace tarnwick::test
