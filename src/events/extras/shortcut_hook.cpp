#include "events/extras/shortcut_hook.h"

#include "contract/host_services.h"
#include "events/extras/shortcut_choice.h"
#include "platform/extras/shortcut_text.h"
#include "platform/win32.h"
#include "store/extras/extras_object.h"
#include "store/extras/extras_process.h"
#include "store/extras/shortcut_menus.h"
#include "store/menus_on_screen.h"
#include "store/process.h"

#include <array>

// The DLL's own module, which the hook's code lives in: the linker names its image base so.
extern "C" IMAGE_DOS_HEADER
    __ImageBase;  // NOLINT(bugprone-reserved-identifier,cert-dcl37-c,cert-dcl51-cpp): the linker's

namespace tarnwick {
namespace {

// The thread's key state in one call: under Wine each GetKeyState asks the server.
uint8_t modifiersDown() {
    std::array<BYTE, 256> keys{};
    if (!GetKeyboardState(keys.data())) {
        return kNoModifier;
    }
    const auto down = [&keys](int key) { return (keys[static_cast<size_t>(key)] & 0x80) != 0; };
    return static_cast<uint8_t>((down(VK_CONTROL) ? kCtrl : 0) | (down(VK_SHIFT) ? kShift : 0) |
                                (down(VK_MENU) ? kAlt : 0));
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

// The index is read again only after something may have changed the menus, and a key that no
// item names ends there; the modifiers, the window and the menus are asked for a key that some
// item could name. The hook goes, whatever way the last enabled menu went, when the event target
// has none (or there is no event target).
void onKeyDown(MSG& message) {
    RunData* rd = eventTarget();
    const ShortcutIndex* index = rd ? &currentShortcutIndex(*rd) : nullptr;
    if (!index || !index->anyMenuEnabled) {
        removeShortcutHook();
        return;
    }
    const auto key = static_cast<UINT>(message.wParam);
    if (!indexNamesKey(*index, key)) {
        return;
    }
    const KeyChord pressed{key, modifiersDown()};
    if (indexNames(*index, pressed) && takesShortcut(*rd, message, pressed) && chooseByShortcut(*rd, pressed)) {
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
            try {
                onKeyDown(message);
            } catch (...) {
                // Out of memory while reading the index: the key goes on to the window.
            }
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
    menuMayHaveChanged();  // its menus go, and a bar it owned leaves the window
    removeShortcutHookWhenUnused();
}

}  // namespace tarnwick
