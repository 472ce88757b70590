// What the DLL keeps for the host's process rather than for one object: the objects share the
// host's one thread, its main window and its one menu loop, so what is on the screen, the
// destructions that wait for the menu loop, the events that run and how many objects live are the
// process's. The record is made by the first CreateRunObject and ended once no object lives, no
// menu loop runs and no destruction waits: at the last DestroyRunObject, or when the menu loop that
// still ran then has ended and its destructions are made.
#pragma once

#include "store/gdi_objects.h"

#include <windows.h>

#include <memory>
#include <vector>

namespace tarnwick {

class RunningTrigger;
struct ExtrasProcess;

// A destruction that waits for the menu loop to end.
struct PendingDestruction {
    GdiLists owner;             // the lists that hold what the menus show (the process's once the object ended)
    HMENU menu;                 // destroyed with DestroyMenu, or the window menu that is reverted
    HWND window;                // the main window
    bool revert;                // GetSystemMenu(window, TRUE) rather than DestroyMenu
    bool offWindow;             // the window's bar: SetMenu(window, NULL) first, if it is still there
    std::vector<HMENU> doomed;  // the menu and every menu below it when it was asked for
};

// What the window's menu messages say is on the screen (store/menus_on_screen.h).
struct Screen {
    std::vector<HMENU> shown;      // popups opened (WM_INITMENUPOPUP) and not closed since
    std::vector<HMENU> activated;  // menus a menu loop started with (WM_INITMENU): the bar in its loop
    int loops = 0;                 // WM_ENTERMENULOOP not yet followed by WM_EXITMENULOOP
    std::vector<HMENU> displayed;  // the menus of the Display Popup Menu calls inside TrackPopupMenuEx
    std::vector<PendingDestruction> pending;
    UINT_PTR timer = 0;            // the thread timer that makes them back in the host's message loop
    bool withoutTimer = false;     // SetTimer failed: the next message the DLL sees makes them
    bool destroying = false;       // they are being made (SetMenu sends messages meanwhile)
    uint32_t closesByObjects = 0;  // EndMenu calls the objects made (Close Popup Menu, a disposal)
};

struct ProcessRecord {
    Screen screen;
    // The brushes and bitmaps of ended objects that menus waiting for their destruction show.
    std::unique_ptr<GdiObjects> endedObjects = std::make_unique<GdiObjects>();
    IconBank noBank;                             // ended objects have no bank
    RunningTrigger* innermostTrigger = nullptr;  // the trigger whose handlers run (events/nested_events.h)
    int livingObjects = 0;
    // Counts what may have changed a stored menu (menuMayHaveChanged): what is read from the menus
    // and kept (the shortcut keys of Tarnwick with extras) holds while the count stays.
    uint32_t menuChanges = 0;
    ExtrasProcess* extras = nullptr;  // Tarnwick with extras' share, made and ended by its code

    GdiLists endedObjectsLists() { return GdiLists{endedObjects.get(), &noBank}; }
};

// The object whose fields and conditions the main window's menu messages reach: the most recently
// created one, or none. It is no part of the record, which may outlive every object.
RunData* eventTarget();
void setEventTarget(RunData* rd);

// The record, or null before the first object and once it has ended.
ProcessRecord* processRecord();

// Something may have changed what a stored menu holds: an action of any object has run (every one
// ends through the one guard, frame/ace_entry.cpp), a menu is about to open (the host, and the
// application's events, fill menus then), an object ended. The count, 0 without a record.
void menuMayHaveChanged();
uint32_t menuChangeCount();

// CreateRunObject: the record (made when there is none) with one more living object. Out of
// memory, bad_alloc and nothing changes.
ProcessRecord& processRecordOfNewObject();

// DestroyRunObject, at the very end: one object less, and the record ends if it is idle.
void objectOfProcessEnded();

// Ends the record when no object lives, no menu loop runs and no destruction waits: what the ended
// objects' menus still show stays allocated for them, the rest is released.
void endProcessRecordWhenIdle();

// The library's unloading, under the loader lock: frees the record's memory and nothing else (no
// Windows call; what still waits for a menu loop then stays alive).
void freeProcessRecordAtUnload() noexcept;

}  // namespace tarnwick
