// "On Menu Closed": Display Popup Menu closes its display itself, after the choice it takes from
// the queue has run its events. The window's own menu loops (its bar, its window menu, a stored
// popup the host shows) post their choice before the loop's last messages, and those come from
// inside the menu code, which may still use the menu: their close waits for the host's message
// loop (a thread timer, whose message comes after every posted one, the choice included).
#include "events/extras/menu_closing.h"

#include "contract/host_services.h"
#include "events/nested_events.h"
#include "platform/win32.h"
#include "store/extras/extras_object.h"
#include "store/menus_on_screen.h"
#include "store/process.h"
#include "store/store.h"

#include <string>
#include <utility>
#include <vector>

namespace tarnwick {
namespace {

constexpr int32_t kMenuClosed = 20;

int32_t reasonOf(bool chosen, bool closedByApplication) {
    const CloseReason reason = chosen                ? CloseReason::Chosen
                               : closedByApplication ? CloseReason::ClosedByApplication
                                                     : CloseReason::DismissedByUser;
    return static_cast<int32_t>(reason);
}

// The trigger is the last step: the application's events may delete the menu, end the object, show
// another menu and enter here again.
void triggerClose(RunData& rd, DueClose closed) {
    ExtrasObject& extras = extrasOf(rd);
    triggerWithOwnValues(rd, kMenuClosed, std::move(closed), [&extras](DueClose& values) {
        std::swap(extras.lastCloseReason, values.reason);
        extras.lastClosedMenu.swap(values.menu);
    });
}

// The closes that waited, in the order their loops ended, while the object stays the event target.
void triggerDueCloses(RunData& rd) {
    std::vector<DueClose> due = std::exchange(extrasOf(rd).loop.due, {});
    for (DueClose& closed : due) {
        if (eventTarget() != &rd) {
            return;  // an earlier close's events ended the object
        }
        triggerClose(rd, std::move(closed));
    }
}

void killCloseTimer(WatchedLoop& loop) {
    if (loop.timer) {
        const ThreadErrorKeeper keeper;
        KillTimer(nullptr, loop.timer);
        loop.timer = 0;
    }
}

// Back in a message loop: a menu loop that runs again (a display from the choice's events, whose
// menu loop dispatches this timer too) sets the timer again as it ends.
void CALLBACK onBackInMessageLoop(HWND, UINT, UINT_PTR timer, DWORD) {
    RunData* rd = eventTarget();
    if (!rd || extrasOf(*rd).loop.timer != timer) {
        const ThreadErrorKeeper keeper;
        KillTimer(nullptr, timer);
        return;
    }
    killCloseTimer(extrasOf(*rd).loop);
    if (!menuLoopRuns()) {
        triggerDueCloses(*rd);
    }
}

// Without a timer (the thread has no room for one) the closes come at the next message seen once
// no menu loop runs.
void closeBackInMessageLoop(WatchedLoop& loop) {
    if (loop.due.empty() || loop.timer || menuLoopRuns()) {
        return;
    }
    const ThreadErrorKeeper keeper;
    loop.timer = SetTimer(nullptr, 0, 0, onBackInMessageLoop);
}

// A menu loop's choice is posted before its last messages: the bar's WM_COMMAND, the window menu's
// WM_SYSCOMMAND, a popup's WM_MENUCOMMAND (measured under Wine 8, as Windows does).
bool choiceWaits(HWND window) {
    const ThreadErrorKeeper keeper;
    MSG choice{};
    return PeekMessageA(&choice, window, WM_COMMAND, WM_SYSCOMMAND, PM_NOREMOVE) ||
           PeekMessageA(&choice, window, WM_MENUCOMMAND, WM_MENUCOMMAND, PM_NOREMOVE);
}

void watchLoopMenu(RunData& rd, WatchedLoop& loop, HMENU menu) {
    if (loop.depth == 0 || loop.watching || menuIsDisplayed(menu)) {
        return;  // a display of Display Popup Menu closes itself
    }
    if (const StoredMenu* stored = findStoredMenuByHandle(rd, menu)) {
        loop.watching = true;
        loop.name = stored->name;
    }
}

void loopEnded(RunData& rd, WatchedLoop& loop) {
    if (!loop.watching) {
        closeBackInMessageLoop(loop);  // a display that ran meanwhile has ended
        return;
    }
    loop.watching = false;
    const bool chosen = choiceWaits(mainWindow(rd));
    loop.due.push_back(DueClose{reasonOf(chosen, closesByObjects() != loop.closesAtStart), std::move(loop.name)});
    loop.name.clear();
    closeBackInMessageLoop(loop);
}

bool isChoice(UINT message) {
    return message == WM_COMMAND || message == WM_SYSCOMMAND || message == WM_MENUCOMMAND;
}

}  // namespace

// A modeless menu (Set Modality) stays on the screen after TrackPopupMenuEx has returned on Windows:
// its menu loop goes on, and closes it as the window's loops close theirs. A loop's close that
// waited while the display ran (the display came from the loop's choice) waits for the host's
// message loop again, whichever object displayed.
void onPopupDisplayEnded(RunData& rd, const DisplayEnded& ended) {
    if (eventTarget() != &rd) {
        if (RunData* target = eventTarget()) {
            closeBackInMessageLoop(extrasOf(*target).loop);
        }
        return;  // only the event target receives menu events
    }
    WatchedLoop& loop = extrasOf(rd).loop;
    if (loop.depth > 0 && menuIsShown(ended.menu)) {
        if (!loop.watching) {
            loop.watching = true;
            loop.name = ended.name;
        }
        return;
    }
    closeBackInMessageLoop(loop);
    triggerClose(rd, DueClose{reasonOf(ended.chosen, ended.closedByApplication), ended.name});
}

void followLoopForClose(RunData& rd, UINT message, WPARAM wParam, LPARAM lParam) {
    WatchedLoop& loop = extrasOf(rd).loop;
    const auto menu = reinterpret_cast<HMENU>(wParam);
    switch (message) {
        case WM_ENTERMENULOOP:
            if (loop.depth++ == 0) {
                loop.watching = false;
                loop.closesAtStart = closesByObjects();
            }
            break;
        case WM_INITMENU:
            watchLoopMenu(rd, loop, menu);
            break;
        case WM_INITMENUPOPUP:
            if (HIWORD(lParam)) {
                watchLoopMenu(rd, loop, menu);  // the window menu: WM_INITMENU names a menu that holds it
            }
            break;
        case WM_EXITMENULOOP:
            if (loop.depth > 0 && --loop.depth == 0) {
                loopEnded(rd, loop);
            }
            break;
        default:
            if (!loop.due.empty() && !loop.timer && !isChoice(message) && !menuLoopRuns()) {
                triggerDueCloses(rd);  // no timer could be set
            }
            break;
    }
}

void endMenuClosing(RunData& rd) {
    WatchedLoop& loop = extrasOf(rd).loop;
    killCloseTimer(loop);
    loop.due.clear();
}

bool menuIsClosed(RunData& rd, std::string_view menu) {
    return menu.empty() || namesEqual(menu, extrasOf(rd).lastClosedMenu);
}

int32_t lastCloseReason(RunData& rd) {
    return extrasOf(rd).lastCloseReason;
}

const char* lastClosedMenu(RunData& rd) {
    return extrasOf(rd).lastClosedMenu.c_str();
}

}  // namespace tarnwick
