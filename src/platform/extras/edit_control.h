// The edit control that has the keyboard focus, and what it can do now: the Edit roles' commands go
// to it, and their items are enabled from it (Tarnwick with extras).
#pragma once

#include <windows.h>

#include <optional>

namespace tarnwick {

struct EditControlState {
    HWND window = nullptr;
    bool canUndo = false;       // EM_CANUNDO
    bool hasSelection = false;  // EM_GETSEL gives a range that is not empty
    bool hasText = false;
    bool readOnly = false;  // ES_READONLY
    bool password = false;  // ES_PASSWORD: what it shows is not its text
    bool clipboardHasText = false;
};

// The window of the thread that has the keyboard focus, when it is an edit control: it answers
// WM_GETDLGCODE with DLGC_HASSETSEL, as the dialog manager tells an edit control (a rich edit and a
// combo box's edit too). Nothing otherwise. The thread error value is left as it was.
std::optional<EditControlState> focusedEditControl();

}  // namespace tarnwick
