// The per-object record that the host allocates and every routine works on.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

namespace tarnwick {

struct RunData;
struct StoredMenu;
struct GdiObject;
struct ObjectSide;

// Reads the parameters of one expression: the first read asks the host for the first parameter,
// every later one for the next.
struct ParamReader {
    using ReadRoutine = uint32_t (*)(RunData* owner, int32_t paramId, int32_t type);
    RunData* owner;
    ReadRoutine readParam;
};

// The start of the record belongs to the host; only the run header and the flags word are used.
struct HostHeader {
    uint8_t reserved0[8];
    void* runHeader;
    uint8_t reserved1[112];
    uint16_t flags;
    uint8_t reserved2[58];
};

using StoredMenus = std::vector<StoredMenu>;
using IconBank = std::vector<HBITMAP>;
using GdiObjects = std::vector<GdiObject>;

// The host allocates GetRunObjectDataSize() bytes and fills the host header; the object's own
// fields follow in this order. Names are the object's own copies, never the host's strings.
struct RunData {
    HostHeader host;
    ParamReader* paramReader;
    StoredMenus* storedMenus;
    StoredMenus* ownedMenus;
    int32_t lastError;
    std::string* lastPopupMenu;
    int32_t lastPopupItem;
    int32_t lastMenuBarItem;
    int32_t lastWindowMenuItem;
    int32_t lastPopupRightClick;
    std::string* lastPopupRCMenu;
    int32_t lastRolloverItem;
    std::string* lastRolloverMenu;
    IconBank* iconBank;
    char* errorText;          // FormatMessageA's buffer for "Error String", kept until replaced or the end
    uint32_t nextMenuSerial;  // the serial that the next StoredMenu gets (store/store.h)
    GdiObjects* gdiObjects;   // the brushes and bitmaps the object made (store/gdi_objects.h)
    ObjectSide* side;         // what the object keeps beside its record (store/object_side.h)
};

constexpr uint32_t kRunDataSize = 252;

static_assert(sizeof(void*) == 4, "the host is a 32-bit process");
static_assert(std::is_standard_layout_v<RunData>);
static_assert(offsetof(HostHeader, runHeader) == 8);
static_assert(offsetof(HostHeader, flags) == 124);
static_assert(sizeof(HostHeader) == 184);
static_assert(offsetof(RunData, paramReader) == 184);
static_assert(offsetof(RunData, lastError) == 196);
static_assert(offsetof(RunData, iconBank) == 232);
static_assert(offsetof(RunData, errorText) == 236);
static_assert(offsetof(RunData, nextMenuSerial) == 240);
static_assert(offsetof(RunData, gdiObjects) == 244);
static_assert(offsetof(RunData, side) == 248);
static_assert(sizeof(RunData) <= kRunDataSize);

}  // namespace tarnwick
