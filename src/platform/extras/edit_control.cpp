#include "platform/extras/edit_control.h"

#include "platform/win32.h"

namespace tarnwick {

std::optional<EditControlState> focusedEditControl() {
    const ThreadErrorKeeper keeper;
    const HWND focus = GetFocus();
    if (!focus || !(SendMessageA(focus, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL)) {
        return std::nullopt;
    }
    EditControlState state;
    state.window = focus;
    state.canUndo = SendMessageA(focus, EM_CANUNDO, 0, 0) != 0;
    DWORD start = 0;
    DWORD end = 0;
    SendMessageA(focus, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    state.hasSelection = start != end;
    state.hasText = GetWindowTextLengthA(focus) > 0;
    const LONG style = GetWindowLongA(focus, GWL_STYLE);
    state.readOnly = (style & ES_READONLY) != 0;
    state.password = (style & ES_PASSWORD) != 0;
    state.clipboardHasText = IsClipboardFormatAvailable(CF_TEXT) != FALSE;
    return state;
}

}  // namespace tarnwick
