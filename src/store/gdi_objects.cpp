#include "store/gdi_objects.h"
#include "store/errors.h"

#include <algorithm>
#include <utility>

namespace tarnwick {
namespace {

// How many solid brushes stay kept for their colours although no menu shows them.
constexpr size_t kRecentSolidBrushes = 8;

GdiObjects::iterator listedAt(GdiObjects& objects, HGDIOBJ handle) {
    return std::find_if(objects.begin(), objects.end(),
                        [handle](const GdiObject& object) { return object.handle == handle; });
}

GdiObject* findGdiObject(RunData& rd, HGDIOBJ handle) {
    const auto listed = listedAt(*rd.gdiObjects, handle);
    return listed == rd.gdiObjects->end() ? nullptr : &*listed;
}

enum class Walk {
    Everything,   // backgrounds, item bitmaps and check-mark bitmaps
    Backgrounds,  // backgrounds alone
};

// Every brush and bitmap that the menu and the menus below it show (or only their backgrounds),
// with those of the menus `walked` does not hold yet; each menu is walked once.
void collectShown(HMENU menu, Walk walk, std::vector<HMENU>& walked, std::vector<HGDIOBJ>& shown) {
    const size_t firstNew = walked.size();
    std::vector<TreeItem> items;
    walkMenuTree(menu, walk == Walk::Everything ? MIIM_BITMAP | MIIM_CHECKMARKS : 0, walked, items);
    for (size_t at = firstNew; at < walked.size(); ++at) {
        if (const auto background = menuInfo(walked[at], MIM_BACKGROUND); background && background->hbrBack) {
            shown.push_back(background->hbrBack);
        }
    }
    for (const TreeItem& item : items) {
        for (HGDIOBJ bitmap : {static_cast<HGDIOBJ>(item.info.hbmpItem), static_cast<HGDIOBJ>(item.info.hbmpChecked),
                               static_cast<HGDIOBJ>(item.info.hbmpUnchecked)}) {
            if (bitmap) {
                shown.push_back(bitmap);
            }
        }
    }
}

// Adds to `shown` what the living menus among those the object was given to show, with the menus
// below them (a menu destroyed since shows nothing). Once the object itself was passed, its
// absence from `shown` means that no menu it was given to still shows it.
void collectShownByUsers(const GdiObject& object, std::vector<HMENU>& walked, std::vector<HGDIOBJ>& shown) {
    for (HMENU menu : object.users) {
        if (IsMenu(menu)) {
            collectShown(menu, Walk::Everything, walked, shown);
        }
    }
}

// Whether the object is a solid brush among the most recently asked for: the list keeps them in
// the order they were last asked for, newest last.
bool isRecentSolidBrush(const RunData& rd, HGDIOBJ handle) {
    size_t newer = 0;
    for (auto object = rd.gdiObjects->rbegin(); object != rd.gdiObjects->rend() && newer < kRecentSolidBrushes;
         ++object) {
        if (object->isSolidBrush) {
            if (object->handle == handle) {
                return true;
            }
            ++newer;
        }
    }
    return false;
}

// What was collected, ascending, each once.
void sortOnce(std::vector<HGDIOBJ>& objects) {
    std::sort(objects.begin(), objects.end());
    objects.erase(std::unique(objects.begin(), objects.end()), objects.end());
}

bool holds(const std::vector<HGDIOBJ>& sorted, HGDIOBJ object) {
    return std::binary_search(sorted.begin(), sorted.end(), object);
}

// The menu and, with `withSubmenus`, every menu below it, each once.
std::vector<HMENU> givenMenus(HMENU menu, bool withSubmenus) {
    return withSubmenus ? menusOfTree(menu) : std::vector<HMENU>{menu};
}

// DeleteObject for the object's own bookkeeping.
void deleteGdiObject(HGDIOBJ handle) {
    const ThreadErrorKeeper keeper;
    if (handle) {
        DeleteObject(handle);
    }
}

// Everything that the menu and the menus below it show, read right before it is destroyed. Out
// of memory, nothing is given, so nothing is released.
std::vector<HGDIOBJ> shownByMenu(HMENU menu) noexcept {
    const ThreadErrorKeeper keeper;
    std::vector<HGDIOBJ> shown;
    try {
        std::vector<HMENU> walked;
        collectShown(menu, Walk::Everything, walked, shown);
        sortOnce(shown);
    } catch (...) {
        shown.clear();  // out of memory: nothing is released
    }
    return shown;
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
        deleteGdiObject(handle);
        deleteGdiObject(patternBitmap);
        throw;
    }
}

void noteSolidBrushAsked(RunData& rd, HBRUSH brush) {
    const auto listed = listedAt(*rd.gdiObjects, brush);
    if (listed != rd.gdiObjects->end()) {
        std::rotate(listed, std::next(listed), rd.gdiObjects->end());
    }
}

std::vector<HGDIOBJ> solidBrushesPastRecent(const RunData& rd) {
    std::vector<HGDIOBJ> past;
    const auto solid = static_cast<size_t>(std::count_if(rd.gdiObjects->begin(), rd.gdiObjects->end(),
                                                         [](const GdiObject& object) { return object.isSolidBrush; }));
    size_t older = solid > kRecentSolidBrushes ? solid - kRecentSolidBrushes : 0;  // the first ones, oldest first
    for (const GdiObject& object : *rd.gdiObjects) {
        if (object.isSolidBrush && older > 0) {
            past.push_back(object.handle);
            --older;
        }
    }
    return past;
}

void noteGdiUser(RunData& rd, HGDIOBJ handle, HMENU menu, bool withSubmenus) {
    GdiObject* object = findGdiObject(rd, handle);
    if (!object) {
        return;
    }
    std::vector<HMENU> menus;
    {
        const ThreadErrorKeeper keeper;
        menus = givenMenus(menu, withSubmenus);
    }
    for (HMENU given : menus) {
        if (std::find(object->users.begin(), object->users.end(), given) == object->users.end()) {
            object->users.push_back(given);
        }
    }
}

void releaseGdiObject(RunData& rd, HGDIOBJ handle) {
    if (!handle) {
        return;
    }
    const auto listed = listedAt(*rd.gdiObjects, handle);
    if (listed == rd.gdiObjects->end()) {
        deleteGdiObject(handle);
        return;
    }
    deleteGdiObject(listed->handle);
    deleteGdiObject(listed->patternBitmap);
    rd.gdiObjects->erase(listed);
}

std::vector<HGDIOBJ> backgroundsShown(HMENU menu, bool withSubmenus) noexcept {
    const ThreadErrorKeeper keeper;
    std::vector<HGDIOBJ> backgrounds;
    try {
        if (withSubmenus) {
            std::vector<HMENU> walked;
            collectShown(menu, Walk::Backgrounds, walked, backgrounds);
            sortOnce(backgrounds);
        } else {
            if (const auto info = menuInfo(menu, MIM_BACKGROUND); info && info->hbrBack) {
                backgrounds.push_back(info->hbrBack);
            }
        }
    } catch (...) {
        backgrounds.clear();  // out of memory: nothing is released
    }
    return backgrounds;
}

std::vector<HGDIOBJ> shownByItem(HMENU menu, ItemAddress at) noexcept {
    const ThreadErrorKeeper keeper;
    std::vector<HGDIOBJ> shown;
    try {
        const auto info = itemInfo(menu, at, MIIM_BITMAP | MIIM_CHECKMARKS | MIIM_SUBMENU);
        if (!info) {
            return shown;
        }
        if (info->hSubMenu) {
            std::vector<HMENU> walked;
            collectShown(info->hSubMenu, Walk::Everything, walked, shown);
            sortOnce(shown);
        }
        shown.insert(shown.end(), {info->hbmpItem, info->hbmpChecked, info->hbmpUnchecked});
    } catch (...) {
        shown.clear();  // out of memory: nothing is released
    }
    return shown;
}

void releaseUnshown(RunData& rd, std::span<const HGDIOBJ> replaced) noexcept {
    const ThreadErrorKeeper keeper;
    if (!rd.gdiObjects || !rd.iconBank) {
        return;
    }
    try {
        std::vector<HGDIOBJ> releasable;
        std::vector<HMENU> walked;
        std::vector<HGDIOBJ> shown;
        for (HGDIOBJ handle : replaced) {
            const GdiObject* object = findGdiObject(rd, handle);
            if (!object || isRecentSolidBrush(rd, handle) ||
                std::find(rd.iconBank->begin(), rd.iconBank->end(), handle) != rd.iconBank->end() ||
                std::find(releasable.begin(), releasable.end(), handle) != releasable.end()) {
                continue;
            }
            releasable.push_back(handle);
            collectShownByUsers(*object, walked, shown);
        }
        sortOnce(shown);
        for (HGDIOBJ handle : releasable) {
            if (!holds(shown, handle)) {
                releaseGdiObject(rd, handle);
            }
        }
    } catch (...) {
        // Out of memory while walking: keep everything rather than release what may still show.
    }
}

void releaseUnshown(RunData& rd) noexcept {
    if (!rd.gdiObjects) {
        return;
    }
    try {
        std::vector<HGDIOBJ> listed;
        for (const GdiObject& object : *rd.gdiObjects) {
            listed.push_back(object.handle);
        }
        releaseUnshown(rd, listed);
    } catch (...) {
        // Out of memory: everything stays.
    }
}

BOOL destroyMenuReleasingUnshown(RunData& rd, HMENU menu) noexcept {
    const std::vector<HGDIOBJ> shown = shownByMenu(menu);
    const BOOL destroyed = DestroyMenu(menu);
    releaseUnshown(rd, shown);  // nothing, when the menu is still there to show it; keeps DestroyMenu's error
    return destroyed;
}

void handOverShown(RunData& from, RunData& to, HMENU menu) noexcept {
    if (!from.gdiObjects || !to.gdiObjects) {
        return;
    }
    const std::vector<HGDIOBJ> shown = shownByMenu(menu);
    try {
        for (HGDIOBJ handle : shown) {
            const auto listed = listedAt(*from.gdiObjects, handle);
            if (listed != from.gdiObjects->end()) {
                // Nothing asks the waiting destruction for a colour: a solid brush is kept no longer than it shows.
                listed->isSolidBrush = false;
                to.gdiObjects->push_back(std::move(*listed));
                from.gdiObjects->erase(listed);
            }
        }
    } catch (...) {
        // Out of memory: what is left stays with the ending object, which keeps what still shows.
    }
}

void releaseGdiObjectsAtEnd(RunData& rd) {
    const ThreadErrorKeeper keeper;
    GdiObjects* objects = rd.gdiObjects;
    rd.gdiObjects = nullptr;
    if (!objects) {
        return;
    }
    std::vector<HGDIOBJ> shown;
    try {
        // The object's own menus are gone by now: only menus that outlive it can show anything.
        std::vector<HMENU> walked;
        for (const GdiObject& object : *objects) {
            collectShownByUsers(object, walked, shown);
        }
        sortOnce(shown);
    } catch (...) {
        // Out of memory while walking: keep everything rather than release what may still show.
        delete objects;
        return;
    }
    for (const GdiObject& object : *objects) {
        if (holds(shown, object.handle)) {
            continue;
        }
        deleteGdiObject(object.handle);
        deleteGdiObject(object.patternBitmap);
    }
    delete objects;
}

}  // namespace tarnwick
