// The menus on the screen, as the main window's menu messages tell them, and the destruction of
// menus that waits while one is shown.
//
// Windows keeps drawing and tracking a shown menu until its menu loop ends: destroying it, or a
// menu above it, meanwhile pulls the handle from under a menu window that still draws it (under
// Wine an assertion ends the process). A menu is shown by Display Popup Menu (on Windows a
// modeless one stays on the screen after TrackPopupMenuEx has returned) or by the window's own
// menu loop (its menu bar, its window menu), so what is shown is followed from the messages that
// open and close menus, for every object of the process alike: they all share the host's one
// thread and its one menu loop. A destruction asked for while the menu is shown takes the menu
// out of the store (and the item that opens it out of its menu) at once, closes the menu with
// EndMenu and destroys the handle once the menu loop has ended, back in the host's message loop.
#pragma once

#include "contract/run_data.h"
#include "platform/win32.h"

#include <vector>

namespace tarnwick {

// Follows the messages that open and close menus (WM_INITMENU, WM_INITMENUPOPUP,
// WM_UNINITMENUPOPUP, the closing WM_MENUSELECT, WM_ENTERMENULOOP, WM_EXITMENULOOP), whatever
// object they concern; the others pass. Called for every message before any event it triggers.
void followMenuMessage(UINT message, WPARAM wParam, LPARAM lParam);

// Whether the menu is shown now, as a popup (a popup menu, a submenu, a bar's drop-down menu).
bool menuIsShown(HMENU menu);

// Whether a menu loop runs: a menu is shown, or the window's menu loop has not ended.
bool menuLoopRuns();

// Whether the menu will be destroyed once the menu loop ends: the store takes it as gone already.
bool destructionPending(HMENU menu);

// Marks Display Popup Menu inside TrackPopupMenuEx. Its menu counts as shown for the destructions
// whatever messages come meanwhile (the host may forward made-up ones); when the last display
// returns and no menu is shown, the destructions that waited for it are made at once.
class PopupDisplay {
  public:
    explicit PopupDisplay(HMENU menu);
    ~PopupDisplay();
    PopupDisplay(const PopupDisplay&) = delete;
    PopupDisplay& operator=(const PopupDisplay&) = delete;

  private:
    HMENU menu_;
};

// The objects' own EndMenu, counted: whatever is open then was closed by the application, not the
// user. EndMenu's answer; the count, 0 without a record.
BOOL closeMenusOnScreen();
uint32_t closesByObjects();

// Whether a running Display Popup Menu shows the menu.
bool menuIsDisplayed(HMENU menu);

// Whether anything is on the screen: a shown menu, a menu a loop started with, a display.
bool somethingOnScreen();

// Whether one of the menus is shown, or a menu loop started with it, or a display shows it.
bool anyOnScreen(const std::vector<HMENU>& menus);

// Where the menus that a disposal takes away stand (the first, the menu that goes, with those below
// it): one of them on the screen, the first's destruction waiting already, or neither.
enum class Sight { OffScreen, OnScreen, DestructionWaits };
Sight sightOf(const std::vector<HMENU>& menus);

// How a destruction that waits for the menu loop is made.
enum class AfterLoop {
    Destroy,               // DestroyMenu
    Revert,                // the window menu: GetSystemMenu(window, TRUE)
    OffWindowThenDestroy,  // the window's bar: SetMenu(window, NULL) first, if it is still there
};

// A destruction that must wait: `menu` and `doomed` (it and every menu below it) count as gone for
// the store at once, the shown menu is closed (EndMenu), and the destruction is made once the menu
// loop has ended, back in the host's message loop. What the menus show is released then.
void destroyAfterLoop(RunData& rd, HMENU menu, std::vector<HMENU> doomed, AfterLoop how);

// What becomes of a menu the object created and is about to destroy, which the window may show as
// its menu bar.
enum class OffWindow {
    NotThere,  // the window does not show it
    Taken,     // taken off the window (SetMenu with no menu)
    Refused,   // SetMenu refused: its code is left as the thread error value, and the bar stays
    Waits,     // its menu loop runs: it leaves the window right before its destruction, made then
};

// Takes the menu off the window before its destruction, so that the window never keeps a destroyed
// bar. SetMenu sends the window its messages, whose processing by the host may run the
// application's actions: nothing found before this call is used after it.
OffWindow takeOffWindow(RunData& rd, HMENU menu);

// The object's end, after its own menus were destroyed or left waiting: the destructions that wait
// for the menu loop keep what their menus show, and release it when they are made.
void handOverPendingDestructions(RunData& rd);

// An object's end (the last one's included): the destructions that waited only for the host's
// message loop are made now, without their timer; those that wait for a running menu loop stay.
void finishWaitingDestructions();

// The library's unloading (FreeLibrary), under the loader lock: a thread timer left would call into
// the unloaded code. It is killed, and nothing else is done (no menu is destroyed there): whatever
// still waits then waited for a menu loop that ran at the last object's end.
void stopTimerAtUnload();

}  // namespace tarnwick
