// The run-time exports: library information, the object's life and the window-message hook.
#include "contract/compiler.h"
#include "contract/host_services.h"
#include "events/menu_events.h"
#include "events/nested_events.h"
#include "frame/registry.h"
#include "store/errors.h"
#include "store/extension.h"
#include "store/gdi_objects.h"
#include "store/menus_on_screen.h"
#include "store/object_side.h"
#include "store/process.h"
#include "store/store.h"

#include <cstring>
#include <memory>
#include <utility>

namespace tarnwick {
namespace {

// The type of the value decides how many bytes are written, so callers must pass the exact width
// of the field: uint16_t{20} fills two bytes, while a plain 20 would write four and run into the
// next field. memcpy is used because the record is raw memory with no declared type.
template <typename T>
void writeAt(void* record, size_t offset, T value) {
    std::memcpy(static_cast<uint8_t*>(record) + offset, &value, sizeof value);
}

// Offsets 0, 4 and 8 hold pointers of four bytes each, which ties this layout to a 32-bit build.
// The pointers lead into the vectors that buildHostTables fills, so that must have run first.
void fillRunObjectInfos(void* info) {
    writeAt(info, 0, routineTable(AceKind::Condition));
    writeAt(info, 4, routineTable(AceKind::Action));
    writeAt(info, 8, routineTable(AceKind::Expression));
    // The counts leave out the null that ends each routine table: with n registered conditions the
    // table has n + 1 entries and n is written here.
    writeAt(info, 12, static_cast<uint16_t>(registry(AceKind::Condition).size()));
    writeAt(info, 14, static_cast<uint16_t>(registry(AceKind::Action).size()));
    writeAt(info, 16, static_cast<uint16_t>(registry(AceKind::Expression).size()));
    writeAt(info, 18, uint16_t{20});
    writeAt(info, 20, uint32_t{0x80});
    writeAt(info, 24, uint8_t{100});  // byte 25 belongs to the host
    writeAt(info, 26, uint16_t{0});
    writeAt(info, 28, uint32_t{0x4D454E43});
    writeAt(info, 32, uint16_t{1});
}

// Everything the object owns is made before any field is written, so a failure leaves the
// record untouched.
void createObject(RunData& rd) {
    auto reader = newParamReader(rd);
    StoreLists store = newStoreLists();
    auto lastPopupMenu = std::make_unique<std::string>();
    auto lastPopupRCMenu = std::make_unique<std::string>();
    auto lastRolloverMenu = std::make_unique<std::string>();
    auto side = std::make_unique<ObjectSide>();
    processRecordOfNewObject();
    if (kExtension.objectMade) {
        try {
            kExtension.objectMade(*side);  // the last thing made: nothing after it can fail
        } catch (...) {
            objectOfProcessEnded();
            throw;
        }
    }

    rd.paramReader = reader.release();
    adoptStoreLists(rd, std::move(store));
    rd.lastError = 0;
    rd.lastPopupMenu = lastPopupMenu.release();
    rd.lastPopupItem = 0;
    rd.lastMenuBarItem = 0;
    rd.lastWindowMenuItem = 0;
    rd.lastPopupRightClick = 0;
    rd.lastPopupRCMenu = lastPopupRCMenu.release();
    rd.lastRolloverItem = 0;
    rd.lastRolloverMenu = lastRolloverMenu.release();
    rd.errorText = nullptr;
    rd.side = side.release();
    setEventTarget(&rd);
}

void destroyObject(RunData& rd) {
    if (eventTarget() == &rd) {
        setEventTarget(nullptr);  // first: an object that ends runs no more events
    }
    endRunningTriggersOf(rd);  // its events that still run write nothing into the record it leaves
    if (kExtension.objectEnding) {
        kExtension.objectEnding(rd);
    }
    releaseStore(rd);
    handOverPendingDestructions(rd);  // what a menu on the screen shows goes with it
    finishWaitingDestructions();      // what needs no menu loop's end goes now, not at the unloading
    releaseGdiObjectsAtEnd(rd);       // after the object's own menus are destroyed
    delete rd.lastPopupMenu;
    delete rd.lastPopupRCMenu;
    delete rd.lastRolloverMenu;
    releaseErrorText(rd);
    delete rd.paramReader;
    rd.lastPopupMenu = rd.lastPopupRCMenu = rd.lastRolloverMenu = nullptr;
    rd.paramReader = nullptr;
    if (kExtension.objectEnded) {
        kExtension.objectEnded(rd);
    }
    delete rd.side;
    rd.side = nullptr;
    objectOfProcessEnded();  // the last one ends the process's record, unless a menu loop still runs
}

}  // namespace

}  // namespace tarnwick

using namespace tarnwick;

extern "C" {

// Under the loader lock nothing may send messages or destroy what the host's window may still
// use. The objects' ends have made what waited, and the last one took the shortcut hook off; a
// thread timer or hook still there at FreeLibrary (a menu loop ran at the last end) would call into
// the unloaded code at the thread's next message, so it is taken off, and that is all. At the
// process's end (reserved not null) no message comes.
BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID reserved) {
    if (reason == DLL_PROCESS_ATTACH) {
        try {
            buildHostTables();
        } catch (...) {
            return FALSE;
        }
    }
    if (reason == DLL_PROCESS_DETACH && !reserved) {
        stopTimerAtUnload();
        if (kExtension.libraryUnloaded) {
            kExtension.libraryUnloaded();
        }
        freeProcessRecordAtUnload();
    }
    return TRUE;
}

uint32_t TARNWICK_STDCALL GetInfos(int32_t code) {
    switch (code) {
        case 0:
            return 0x300;
        case 2:
            return 0x100;
        case 6:
            return 2;
        case 7:
            return 0xF9;
        default:
            return 0;
    }
}

int32_t TARNWICK_STDCALL GetRunObjectInfos(uint32_t, void* info) {
    fillRunObjectInfos(info);
    return 1;
}

uint32_t TARNWICK_STDCALL GetRunObjectDataSize(uint32_t, uint32_t) {
    return kRunDataSize;
}

// The result is 0 whether or not creation succeeded, so a failure shows only in the record, whose
// paramReader was then not set.
int32_t TARNWICK_STDCALL CreateRunObject(RunData* rd, uint32_t, uint32_t) {
    try {
        createObject(*rd);
    } catch (...) {
        // Out of memory: the record stays as the host gave it.
    }
    return 0;
}

int32_t TARNWICK_STDCALL DestroyRunObject(RunData* rd, uint32_t) {
    // Skips a record that was already destroyed. It also skips one whose creation failed, provided
    // the host handed it over with a null paramReader.
    if (rd->paramReader) {
        destroyObject(*rd);
    }
    return 0;
}

int32_t TARNWICK_STDCALL HandleRunObject(RunData*) {
    return 1;
}

// What is on the screen is followed for every object, before the event target's events run.
int32_t TARNWICK_STDCALL WindowProc(uint32_t, uint32_t, UINT message, WPARAM wParam, LPARAM lParam) {
    try {
        followMenuMessage(message, wParam, lParam);
    } catch (...) {
        // Out of memory while noting a shown menu: the message is not followed.
    }
    routeMenuMessage(message, wParam, lParam);
    return 0;
}

// Stubs that the host requires.
int32_t TARNWICK_STDCALL Initialize(uint32_t, uint32_t) {
    return 0;
}
int32_t TARNWICK_STDCALL Free(uint32_t) {
    return 0;
}
int32_t TARNWICK_STDCALL DisplayRunObject(RunData*) {
    return 0;
}
int32_t TARNWICK_STDCALL PauseRunObject(RunData*) {
    return 0;
}
int32_t TARNWICK_STDCALL ContinueRunObject(RunData*) {
    return 0;
}
void TARNWICK_STDCALL StartApp(uint32_t, uint32_t) {}
void TARNWICK_STDCALL EndApp(uint32_t, uint32_t) {}
void TARNWICK_STDCALL StartFrame(uint32_t, uint32_t, uint32_t) {}
void TARNWICK_STDCALL EndFrame(uint32_t, uint32_t, uint32_t) {}

const uint16_t* TARNWICK_STDCALL GetDebugTree(RunData*) {
    // Static, so the pointer stays valid after the call returns.
    static const uint16_t noDebugItems[] = {0xFFFF};
    return noDebugItems;
}
void TARNWICK_STDCALL GetDebugItem(uint32_t, uint32_t, uint32_t) {}
void TARNWICK_STDCALL EditDebugItem(uint32_t, uint32_t) {}

}  // extern "C"
