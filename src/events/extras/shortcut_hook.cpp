#include "events/extras/shortcut_hook.h"

#include "contract/host_services.h"
#include "events/extras/shortcut_choice.h"
#include "platform/extras/shortcut_text.h"
#include "platform/win32.h"
#include "store/extras/extras_object.h"
#include "store/extras/shortcut_menus.h"
#include "store/menus_on_screen.h"
#include "store/process.h"

// The DLL's own module, which the hook's code lives in: the linker names its image base so.
extern "C" IMAGE_DOS_HEADER
    __ImageBase;  // NOLINT(bugprone-reserved-identifier,cert-dcl37-c,cert-dcl51-cpp): the linker's

namespace tarnwick {
namespace {

uint8_t modifiersDown() {
    uint8_t modifiers = kNoModifier;
    if (GetKeyState(VK_CONTROL) < 0) {
        modifiers |= kCtrl;
    }
    if (GetKeyState(VK_SHIFT) < 0) {
        modifiers |= kShift;
    }
    if (GetKeyState(VK_MENU) < 0) {
        modifiers |= kAlt;
    }
    return modifiers;
}

// Edit controls (and rich edits, and the edit of a combo box) answer WM_GETDLGCODE with
// DLGC_HASSETSEL, as the dialog manager asks them.
bool focusIsEditControl(MSG& message) {
    HWND focus = GetFocus();
    return focus &&
           (SendMessageA(focus, WM_GETDLGCODE, message.wParam, reinterpret_cast<LPARAM>(&message)) & DLGC_HASSETSEL);
}

// Any menu of the thread, also one that tells the main window nothing: the host's own popup shown
// with TPM_NONOTIFY, a child window's popup, an edit control's context menu. Windows marks the
// thread as in menu mode for each (under Wine 8 GUI_INMENUMODE, set by every TrackPopupMenu).
bool threadIsInMenu() {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    return GetGUIThreadInfo(GetCurrentThreadId(), &info) &&
           (info.flags & (GUI_INMENUMODE | GUI_POPUPMENUMODE | GUI_SYSTEMMENUMODE));
}

// A key of the host's main window or a window inside it; its dialogs and message boxes are their
// own windows and keep their keys. While a menu is open, its keys move through the menu.
bool takesShortcut(const RunData& rd, MSG& message, KeyChord pressed) {
    return message.hwnd && GetAncestor(message.hwnd, GA_ROOT) == mainWindow(rd) && !menuLoopRuns() &&
           !threadIsInMenu() && !(isEditingKey(pressed) && focusIsEditControl(message));
}

void onKeyDown(MSG& message) {
    RunData* rd = eventTarget();
    if (!rd) {
        return;
    }
    const KeyChord pressed{static_cast<UINT>(message.wParam), modifiersDown()};
    if (takesShortcut(*rd, message, pressed) && chooseByShortcut(*rd, pressed)) {
        message.message = WM_NULL;  // the window never sees the key; the choice is posted
    }
}

// Sees every message the thread retrieves; only keys taken from the queue count (PM_REMOVE), not
// peeks. The host's thread error value is kept across the hook's own calls.
LRESULT CALLBACK onThreadMessage(int code, WPARAM removal, LPARAM lParam) {
    if (code == HC_ACTION && removal == PM_REMOVE) {
        auto& message = *reinterpret_cast<MSG*>(lParam);
        if (message.message == WM_KEYDOWN || message.message == WM_SYSKEYDOWN) {
            const ThreadErrorKeeper keeper;
            onKeyDown(message);              // allocates nothing, so nothing can throw
            removeShortcutHookWhenUnused();  // whatever way the last enabled menu went
        }
    }
    return CallNextHookEx(nullptr, code, removal, lParam);
}

}  // namespace

std::optional<int32_t> updateShortcutHook() {
    const bool wanted = anyShortcutsEnabled();
    if (wanted && !shortcutHookInstalled()) {
        extrasProcess();  // made first, so that an installed hook is always kept
        HHOOK hook = nullptr;
        if (const std::optional<int32_t> failure = failureOfCall(ERROR_NOT_ENOUGH_MEMORY, [&] {
                return hook = SetWindowsHookExA(WH_GETMESSAGE, onThreadMessage,
                                                reinterpret_cast<HINSTANCE>(&__ImageBase), GetCurrentThreadId());
            })) {
            removeShortcutHook();  // the share, with no hook
            return failure;
        }
        keepShortcutHook(hook);
    } else if (!wanted) {
        removeShortcutHook();
    }
    return std::nullopt;
}

void endShortcuts(RunData& rd) {
    extrasOf(rd).shortcutSerials.clear();
    removeShortcutHookWhenUnused();
}

}  // namespace tarnwick
