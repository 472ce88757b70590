#include "store/menus_on_screen.h"

#include "contract/host_services.h"
#include "store/gdi_objects.h"
#include "store/process.h"

#include <algorithm>
#include <iterator>
#include <utility>
#include <vector>

namespace tarnwick {
namespace {

// What is on the screen, in the process's record: every routine here but the following of the
// messages and the unloading runs for a living object, so the record exists.
Screen& screen() {
    return processRecord()->screen;
}

bool contains(const std::vector<HMENU>& menus, HMENU menu) {
    return std::find(menus.begin(), menus.end(), menu) != menus.end();
}

bool anythingOnScreen() {
    const Screen& s = screen();
    return !s.shown.empty() || !s.activated.empty() || !s.displayed.empty();
}

// The menu and every menu below it, each once.
std::vector<HMENU> menuTree(HMENU menu) {
    const ThreadErrorKeeper keeper;
    return menusOfTree(menu);
}

bool menuLoopOver() {
    const Screen& s = screen();
    return s.loops == 0 && !anythingOnScreen();
}

void destroyNow(PendingDestruction& destruction) {
    const ThreadErrorKeeper keeper;
    const GdiLists owner = destruction.owner;
    if (destruction.offWindow && GetMenu(destruction.window) == destruction.menu) {
        SetMenu(destruction.window, nullptr);  // the window keeps no destroyed bar
    }
    if (destruction.revert) {
        GetSystemMenu(destruction.window, TRUE);
        releaseUnshown(owner);
        return;
    }
    destroyMenuReleasingUnshown(owner, destruction.menu);
}

// Makes the destructions that waited, once nothing is shown and no menu loop runs.
void destroyWhenLoopOver() {
    Screen& s = screen();
    if (!menuLoopOver() || s.pending.empty()) {
        return;
    }
    std::vector<PendingDestruction> due = std::move(s.pending);
    s.pending.clear();
    const bool alreadyDestroying = s.destroying;
    s.destroying = true;  // the record stays, with the ended objects' lists, until they are made
    for (PendingDestruction& destruction : due) {
        destroyNow(destruction);
    }
    screen().destroying = alreadyDestroying;
}

void killTimer() {
    Screen& s = screen();
    if (s.timer) {
        const ThreadErrorKeeper keeper;
        KillTimer(nullptr, s.timer);
        s.timer = 0;
    }
}

void CALLBACK onBackInMessageLoop(HWND, UINT, UINT_PTR timer, DWORD) {
    if (!processRecord()) {
        KillTimer(nullptr, timer);  // the record ended with its destructions made
        return;
    }
    killTimer();
    destroyWhenLoopOver();  // a menu loop that started meanwhile ends with another wait
    endProcessRecordWhenIdle();
}

// The loop's last message comes from inside the menu code, which may still use the menu: the
// destruction waits until the host's message loop dispatches again (a thread timer). Without a
// timer (SetTimer fails when the thread has no room for one) it is made at the next message the
// DLL sees once the loop is over, at the return of a display or at an object's end.
void destroyBackInMessageLoop() {
    Screen& s = screen();
    if (s.pending.empty() || !menuLoopOver() || s.timer) {
        return;
    }
    const ThreadErrorKeeper keeper;
    s.timer = SetTimer(nullptr, 0, 0, onBackInMessageLoop);
    s.withoutTimer = s.timer == 0;
}

// A message that is none of the menu loop's, seen while destructions wait without their timer.
void destroyWithoutTimer() {
    Screen& s = screen();
    if (s.withoutTimer && menuLoopOver()) {
        s.withoutTimer = false;
        destroyWhenLoopOver();
    }
}

void closeEverything() {
    Screen& s = screen();
    s.shown.clear();
    s.activated.clear();
}

}  // namespace

void destroyAfterLoop(RunData& rd, HMENU menu, std::vector<HMENU> doomed, AfterLoop how) {
    Screen& s = screen();
    s.pending.push_back(PendingDestruction{gdiListsOf(rd), menu, mainWindow(rd), how == AfterLoop::Revert,
                                           how == AfterLoop::OffWindowThenDestroy, std::move(doomed)});
    const ThreadErrorKeeper keeper;
    closeMenusOnScreen();  // the menu leaves the screen as it leaves the store
}

BOOL closeMenusOnScreen() {
    if (ProcessRecord* record = processRecord()) {
        ++record->screen.closesByObjects;
    }
    return EndMenu();
}

uint32_t closesByObjects() {
    const ProcessRecord* record = processRecord();
    return record ? record->screen.closesByObjects : 0;
}

bool menuIsDisplayed(HMENU menu) {
    const ProcessRecord* record = processRecord();
    return menu && record && contains(record->screen.displayed, menu);
}

bool somethingOnScreen() {
    return anythingOnScreen();
}

Sight sightOf(const std::vector<HMENU>& menus) {
    if (!menus.empty() && destructionPending(menus.front())) {
        return Sight::DestructionWaits;
    }
    return anyOnScreen(menus) ? Sight::OnScreen : Sight::OffScreen;
}

bool anyOnScreen(const std::vector<HMENU>& menus) {
    if (!anythingOnScreen()) {
        return false;
    }
    const Screen& s = screen();
    return std::any_of(menus.begin(), menus.end(), [&s](HMENU m) {
        return contains(s.shown, m) || contains(s.activated, m) || contains(s.displayed, m);
    });
}

void followMenuMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    if (!processRecord()) {
        return;  // no object lives, and nothing waits
    }
    Screen& s = screen();
    const auto menu = reinterpret_cast<HMENU>(wParam);
    // TranslateAccelerator and the application send these with no menu loop: nothing is shown then.
    const bool inMenuLoop = s.loops > 0 || !s.displayed.empty();
    switch (message) {
        case WM_INITMENU:
            if (inMenuLoop) {
                s.activated.push_back(menu);
            }
            break;
        case WM_INITMENUPOPUP:
            if (inMenuLoop) {
                s.shown.push_back(menu);
            }
            break;
        case WM_UNINITMENUPOPUP:
            if (const auto it = std::find(s.shown.begin(), s.shown.end(), menu); it != s.shown.end()) {
                s.shown.erase(it);
            }
            break;
        case WM_MENUSELECT:
            // A menu loop inside another one (TPM_RECURSE) closes only its own menus.
            if (HIWORD(wParam) == 0xFFFF && lParam == 0 && s.loops <= 1) {
                closeEverything();
            }
            break;
        case WM_ENTERMENULOOP:
            ++s.loops;
            break;
        case WM_EXITMENULOOP:
            s.loops = std::max(0, s.loops - 1);
            if (s.loops == 0) {
                closeEverything();
            }
            destroyBackInMessageLoop();
            endProcessRecordWhenIdle();  // the loop that outlived the last object has ended
            return;
        default:
            destroyWithoutTimer();
            endProcessRecordWhenIdle();
            return;
    }
    destroyBackInMessageLoop();
}

bool menuLoopRuns() {
    return !menuLoopOver();
}

bool menuIsShown(HMENU menu) {
    return menu && contains(screen().shown, menu);
}

bool destructionPending(HMENU menu) {
    const Screen& s = screen();
    return std::any_of(s.pending.begin(), s.pending.end(),
                       [menu](const PendingDestruction& p) { return contains(p.doomed, menu); });
}

PopupDisplay::PopupDisplay(HMENU menu) : menu_(menu) {
    screen().displayed.push_back(menu);
}

PopupDisplay::~PopupDisplay() {
    std::vector<HMENU>& displayed = screen().displayed;
    if (const auto it = std::find(displayed.rbegin(), displayed.rend(), menu_); it != displayed.rend()) {
        displayed.erase(std::next(it).base());
    }
    destroyWhenLoopOver();
}

OffWindow takeOffWindow(RunData& rd, HMENU menu) {
    const HWND window = mainWindow(rd);
    {
        const ThreadErrorKeeper keeper;
        if (!menu || GetMenu(window) != menu || destructionPending(menu)) {
            return OffWindow::NotThere;
        }
    }
    if (somethingOnScreen()) {
        std::vector<HMENU> tree = menuTree(menu);
        if (anyOnScreen(tree)) {
            destroyAfterLoop(rd, menu, std::move(tree), AfterLoop::OffWindowThenDestroy);  // its loop still uses it
            return OffWindow::Waits;
        }
    }
    if (const std::optional<int32_t> failure = failureOfSetMenu(window, nullptr)) {
        SetLastError(static_cast<DWORD>(*failure));  // the caller judges the refusal by the thread error value
        return OffWindow::Refused;
    }
    return OffWindow::Taken;
}

void handOverPendingDestructions(RunData& rd) {
    ProcessRecord& record = *processRecord();
    for (PendingDestruction& destruction : record.screen.pending) {
        if (destruction.owner.objects == rd.gdiObjects) {
            destruction.owner = record.endedObjectsLists();
            handOverShown(gdiListsOf(rd), destruction.owner,
                          destruction.menu);  // the window menu too, before its revert
        }
    }
}

void finishWaitingDestructions() {
    killTimer();
    screen().withoutTimer = false;
    destroyWhenLoopOver();  // those that wait for a running menu loop stay, with their own wait
}

void stopTimerAtUnload() {
    if (ProcessRecord* record = processRecord(); record && record->screen.timer) {
        KillTimer(nullptr, record->screen.timer);
        record->screen.timer = 0;
    }
}

}  // namespace tarnwick
