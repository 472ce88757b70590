#include "store/gdi_objects.h"

#include <algorithm>
#include <set>
#include <utility>

namespace tarnwick {
namespace {

GdiObject* findGdiObject(RunData& rd, HGDIOBJ handle) {
    for (GdiObject& object : *rd.gdiObjects) {
        if (object.handle == handle) {
            return &object;
        }
    }
    return nullptr;
}

// Every brush and bitmap that the menu and the menus below it show. A menu opened by two items
// is walked once.
void collectShown(HMENU menu, std::set<HMENU>& walked, std::set<HGDIOBJ>& shown) {
    if (!walked.insert(menu).second) {
        return;
    }
    MENUINFO menuInfo{};
    menuInfo.cbSize = sizeof menuInfo;
    menuInfo.fMask = MIM_BACKGROUND;
    if (GetMenuInfo(menu, &menuInfo) && menuInfo.hbrBack) {
        shown.insert(menuInfo.hbrBack);
    }
    const int count = GetMenuItemCount(menu);
    for (int position = 0; position < count; ++position) {
        MENUITEMINFOA item{};
        item.cbSize = sizeof item;
        item.fMask = MIIM_BITMAP | MIIM_CHECKMARKS | MIIM_SUBMENU;
        if (!GetMenuItemInfoA(menu, static_cast<UINT>(position), TRUE, &item)) {
            continue;
        }
        for (HGDIOBJ bitmap : {static_cast<HGDIOBJ>(item.hbmpItem), static_cast<HGDIOBJ>(item.hbmpChecked),
                               static_cast<HGDIOBJ>(item.hbmpUnchecked)}) {
            if (bitmap) {
                shown.insert(bitmap);
            }
        }
        if (item.hSubMenu) {
            collectShown(item.hSubMenu, walked, shown);
        }
    }
}

}  // namespace

HBRUSH findSolidBrush(RunData& rd, COLORREF colour) {
    for (const GdiObject& object : *rd.gdiObjects) {
        if (object.isSolidBrush && object.colour == colour) {
            return static_cast<HBRUSH>(object.handle);
        }
    }
    return nullptr;
}

void keepGdiObject(RunData& rd, GdiObject object) {
    const HGDIOBJ handle = object.handle;
    const HBITMAP patternBitmap = object.patternBitmap;
    try {
        rd.gdiObjects->push_back(std::move(object));
    } catch (...) {
        discardGdiObject(handle);
        discardGdiObject(patternBitmap);
        throw;
    }
}

void noteGdiUser(RunData& rd, HGDIOBJ handle, HMENU menu) {
    GdiObject* object = findGdiObject(rd, handle);
    if (!object) {
        return;
    }
    if (std::find(object->users.begin(), object->users.end(), menu) == object->users.end()) {
        object->users.push_back(menu);
    }
}

void discardGdiObject(HGDIOBJ handle) {
    if (handle) {
        DeleteObject(handle);
    }
}

void releaseGdiObjects(RunData& rd) {
    GdiObjects* objects = rd.gdiObjects;
    rd.gdiObjects = nullptr;
    if (!objects) {
        return;
    }
    std::set<HGDIOBJ> shown;
    try {
        // The object's own menus are gone by now: only menus that outlive it can show anything.
        std::set<HMENU> walked;
        for (const GdiObject& object : *objects) {
            for (HMENU menu : object.users) {
                if (IsMenu(menu)) {
                    collectShown(menu, walked, shown);
                }
            }
        }
    } catch (...) {
        // Out of memory while walking: keep everything rather than release what may still show.
        delete objects;
        return;
    }
    for (const GdiObject& object : *objects) {
        if (shown.count(object.handle)) {
            continue;
        }
        discardGdiObject(object.handle);
        discardGdiObject(object.patternBitmap);
    }
    delete objects;
}

}  // namespace tarnwick
