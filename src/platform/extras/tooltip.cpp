#include "platform/extras/tooltip.h"

#include "platform/win32.h"

#include <commctrl.h>

#include <cstddef>

namespace tarnwick {
namespace {

constexpr UINT_PTR kToolId = 1;
constexpr LPARAM kMostTipWidth = 400;  // longer texts wrap, and a LF breaks a line
constexpr int kGap = 2;                // between the item's rectangle and the tooltip

// The size of the record as comctl32 5 knows it: without a manifest asking for version 6, it refuses
// the larger one of the headers.
constexpr UINT kToolInfoSize = offsetof(TOOLINFOA, lParam) + sizeof(LPARAM);

TOOLINFOA toolOf(HWND owner) {
    TOOLINFOA tool{};
    tool.cbSize = kToolInfoSize;
    tool.uFlags = TTF_TRACK;
    tool.hwnd = owner;
    tool.uId = kToolId;
    return tool;
}

using InitCommonControlsExCall = BOOL(WINAPI*)(const INITCOMMONCONTROLSEX*);

// comctl32 with its tooltip class registered. The registration is not judged: a class that is
// missing fails the creation that follows (1407).
std::optional<int32_t> loadCommonControls(HMODULE& library) {
    if (auto failure = failureOfCall(ERROR_MOD_NOT_FOUND, [&] { return library = LoadLibraryA("comctl32.dll"); })) {
        return failure;
    }
    FARPROC found = nullptr;
    if (auto failure = failureOfCall(ERROR_PROC_NOT_FOUND,
                                     [&] { return found = GetProcAddress(library, "InitCommonControlsEx"); })) {
        FreeLibrary(library);
        library = nullptr;
        return failure;
    }
    const INITCOMMONCONTROLSEX classes{sizeof(INITCOMMONCONTROLSEX), ICC_BAR_CLASSES};
    reinterpret_cast<InitCommonControlsExCall>(reinterpret_cast<void*>(found))(&classes);
    return std::nullopt;
}

}  // namespace

std::optional<int32_t> makeHelpTooltip(HWND owner, HelpTooltip& tooltip) {
    HMODULE library = nullptr;
    if (auto failure = loadCommonControls(library)) {
        return failure;
    }
    HWND window = nullptr;
    auto failure = failureOfCall(ERROR_NOT_ENOUGH_MEMORY, [&] {
        return window = CreateWindowExA(WS_EX_TOPMOST, TOOLTIPS_CLASSA, nullptr,
                                        WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP, CW_USEDEFAULT, CW_USEDEFAULT,
                                        CW_USEDEFAULT, CW_USEDEFAULT, owner, nullptr, nullptr, nullptr);
    });
    if (!failure) {
        TOOLINFOA tool = toolOf(owner);
        tool.lpszText = const_cast<char*>("");
        // TTM_ADDTOOLA sets no error value: a tool it could not add is memory it could not have.
        failure = failureOfCall(ERROR_NOT_ENOUGH_MEMORY,
                                [&] { return SendMessageA(window, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&tool)); });
        if (failure) {
            DestroyWindow(window);
        }
    }
    if (failure) {
        FreeLibrary(library);
        return failure;
    }
    SendMessageA(window, TTM_SETMAXTIPWIDTH, 0, kMostTipWidth);
    tooltip = HelpTooltip{window, library, false};
    return std::nullopt;
}

void showHelpTooltip(HelpTooltip& tooltip, HWND owner, const char* text, const RECT& item) {
    const ThreadErrorKeeper keeper;
    TOOLINFOA tool = toolOf(owner);
    tool.lpszText = const_cast<char*>(text);  // copied by the tooltip
    SendMessageA(tooltip.window, TTM_UPDATETIPTEXTA, 0, reinterpret_cast<LPARAM>(&tool));
    SendMessageA(tooltip.window, TTM_TRACKPOSITION, 0, MAKELPARAM(item.right + kGap, item.top));
    SendMessageA(tooltip.window, TTM_TRACKACTIVATE, TRUE, reinterpret_cast<LPARAM>(&tool));
    tooltip.shown = true;
}

void hideHelpTooltip(HelpTooltip& tooltip, HWND owner) {
    if (!tooltip.window || !tooltip.shown) {
        return;
    }
    const ThreadErrorKeeper keeper;
    TOOLINFOA tool = toolOf(owner);
    SendMessageA(tooltip.window, TTM_TRACKACTIVATE, FALSE, reinterpret_cast<LPARAM>(&tool));
    tooltip.shown = false;
}

void destroyHelpTooltip(HelpTooltip& tooltip, bool underLoaderLock) {
    if (!tooltip.window) {
        return;
    }
    const ThreadErrorKeeper keeper;
    DestroyWindow(tooltip.window);
    if (!underLoaderLock) {
        FreeLibrary(tooltip.library);
    }
    tooltip = HelpTooltip{};
}

}  // namespace tarnwick
