#include "store/gdi_objects.h"
#include "store/errors.h"

#include <algorithm>
#include <memory>
#include <utility>

namespace tarnwick {
namespace {

// How many solid brushes stay kept for their colours although no menu shows them.
constexpr size_t kRecentSolidBrushes = 8;

GdiObjects::iterator listedAt(GdiObjects& objects, HGDIOBJ handle) {
    return std::find_if(objects.begin(), objects.end(),
                        [handle](const GdiObject& object) { return object.handle == handle; });
}

GdiObject* findGdiObject(GdiLists lists, HGDIOBJ handle) {
    const auto listed = listedAt(*lists.objects, handle);
    return listed == lists.objects->end() ? nullptr : &*listed;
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
bool isRecentSolidBrush(GdiLists lists, HGDIOBJ handle) {
    size_t newer = 0;
    for (auto object = lists.objects->rbegin(); object != lists.objects->rend() && newer < kRecentSolidBrushes;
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

// The solid brush the object keeps for that colour, or null.
HBRUSH findSolidBrush(GdiLists lists, COLORREF colour) {
    for (const GdiObject& object : *lists.objects) {
        if (object.isSolidBrush && object.colour == colour) {
            return static_cast<HBRUSH>(object.handle);
        }
    }
    return nullptr;
}

// Notes that the colour of a kept solid brush was asked for again: it is the most recent one.
void noteSolidBrushAsked(GdiLists lists, HBRUSH brush) {
    const auto listed = listedAt(*lists.objects, brush);
    if (listed != lists.objects->end()) {
        std::rotate(listed, std::next(listed), lists.objects->end());
    }
}

// The kept solid brushes that are no longer among the most recently asked for: those to release
// once no menu shows them.
std::vector<HGDIOBJ> solidBrushesPastRecent(GdiLists lists) {
    std::vector<HGDIOBJ> past;
    const auto solid = static_cast<size_t>(std::count_if(lists.objects->begin(), lists.objects->end(),
                                                         [](const GdiObject& object) { return object.isSolidBrush; }));
    size_t older = solid > kRecentSolidBrushes ? solid - kRecentSolidBrushes : 0;  // the first ones, oldest first
    for (const GdiObject& object : *lists.objects) {
        if (object.isSolidBrush && older > 0) {
            past.push_back(object.handle);
            --older;
        }
    }
    return past;
}

// Lists a brush or bitmap the object has just made. When the list cannot grow, the object is
// released before the exception goes on, since nothing else would ever release it.
void keepGdiObject(GdiLists lists, GdiObject object) {
    const HGDIOBJ handle = object.handle;
    const HBITMAP patternBitmap = object.patternBitmap;
    try {
        lists.objects->push_back(std::move(object));
    } catch (...) {
        deleteGdiObject(handle);
        deleteGdiObject(patternBitmap);
        throw;
    }
}

// Notes that `menu` (or an item in it or in a menu below it) was given the listed object `handle`,
// and with `withSubmenus` every menu below it too. A handle the list does not hold (an operating
// system bitmap value, for instance) is ignored.
void noteGdiUser(GdiLists lists, HGDIOBJ handle, HMENU menu, bool withSubmenus) {
    GdiObject* object = findGdiObject(lists, handle);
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

// Releases an object that was given to nothing, and takes it off the list if it was kept, with a
// pattern brush's bitmap.
void releaseGdiObject(GdiLists lists, HGDIOBJ handle) noexcept {
    if (!handle) {
        return;
    }
    const auto listed = listedAt(*lists.objects, handle);
    if (listed == lists.objects->end()) {
        deleteGdiObject(handle);
        return;
    }
    deleteGdiObject(listed->handle);
    deleteGdiObject(listed->patternBitmap);
    lists.objects->erase(listed);
}

// After a change took `replaced` off a menu or an item: releases at once, and takes off the list,
// each that the object made and that no menu it was given to still shows (the test of the
// object's end), except a solid brush among the most recently asked for, kept for its colour, and
// a bitmap the bank holds, which a slot can give again. Everything is found again by its handle,
// so this may follow a call that ran the application's events. Out of memory, everything stays.
void releaseUnshownOf(GdiLists lists, const std::vector<HGDIOBJ>& replaced) noexcept {
    const ThreadErrorKeeper keeper;
    if (!lists.objects || !lists.bank) {
        return;
    }
    try {
        std::vector<HGDIOBJ> releasable;
        std::vector<HMENU> walked;
        std::vector<HGDIOBJ> shown;
        for (HGDIOBJ handle : replaced) {
            const GdiObject* object = findGdiObject(lists, handle);
            if (!object || isRecentSolidBrush(lists, handle) ||
                std::find(lists.bank->begin(), lists.bank->end(), handle) != lists.bank->end() ||
                std::find(releasable.begin(), releasable.end(), handle) != releasable.end()) {
                continue;
            }
            releasable.push_back(handle);
            collectShownByUsers(*object, walked, shown);
        }
        sortOnce(shown);
        for (HGDIOBJ handle : releasable) {
            if (!holds(shown, handle)) {
                releaseGdiObject(lists, handle);
            }
        }
    } catch (...) {
        // Out of memory while walking: keep everything rather than release what may still show.
    }
}

// With LR_LOADTRANSPARENT Windows replaces the colour of the first pixel by the window colour.
UINT loadFlags(int32_t transparency) {
    return transparency == 1 ? LR_LOADFROMFILE | LR_LOADTRANSPARENT : LR_LOADFROMFILE;
}

// Loads a bitmap file at its own size, judged by the thread error value (a null bitmap fails too);
// on failure what the load gave is released and the bitmap is null.
std::optional<int32_t> loadBitmapFile(GdiLists lists,
                                      const std::string& path,
                                      int32_t transparency,
                                      bool skipEmpty,
                                      HBITMAP& bitmap) {
    bitmap = nullptr;
    const bool skipped = skipEmpty && path.empty();
    std::optional<int32_t> failure = failureByThreadError([&] {
        if (!skipped) {
            bitmap =
                static_cast<HBITMAP>(LoadImageA(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0, loadFlags(transparency)));
        }
    });
    if (!skipped) {
        failure = nullIsFailure(failure, bitmap, ERROR_BAD_FORMAT);  // a file that is no bitmap
    }
    if (failure) {
        releaseGdiObject(lists, bitmap);
        bitmap = nullptr;
    }
    return failure;
}

// Slot clamping for a bank that is not empty: below 1 is slot 1, above the last is the last.
// Gives the zero-based index.
size_t clampedSlot(const IconBank& bank, int32_t slot) {
    if (slot < 1) {
        return 0;
    }
    return std::min<size_t>(static_cast<size_t>(slot), bank.size()) - 1;
}

}  // namespace

std::optional<int32_t> GdiChange::loadBitmap(const std::string& path,
                                             int32_t transparency,
                                             HBITMAP& bitmap,
                                             bool skipEmpty) {
    if (auto failure = loadBitmapFile(lists(), path, transparency, skipEmpty, bitmap)) {
        return failure;
    }
    if (bitmap) {
        keepGdiObject(lists(), GdiObject{.handle = bitmap, .users = {}});
        give(bitmap, true);
    }
    return std::nullopt;
}

std::optional<int32_t> GdiChange::solidBrush(COLORREF colour, HBRUSH& brush) {
    brush = findSolidBrush(lists(), colour);
    if (brush) {
        noteSolidBrushAsked(lists(), brush);
        SetLastError(0);  // what the making leaves, from which the later steps are judged
    } else {
        const auto creationFailure = failureByThreadError([&] { brush = CreateSolidBrush(colour); });
        if (const auto failure = nullIsFailure(creationFailure, brush, ERROR_NOT_ENOUGH_MEMORY)) {
            releaseGdiObject(lists(), brush);
            brush = nullptr;
            return failure;
        }
        keepGdiObject(lists(), GdiObject{.handle = brush, .isSolidBrush = true, .colour = colour, .users = {}});
    }
    give(brush, false);  // kept for its colour whatever the write gives
    askedSolidBrush_ = true;
    return std::nullopt;
}

std::optional<int32_t> GdiChange::patternBrush(const std::string& path, HBRUSH& brush) {
    brush = nullptr;
    HBITMAP bitmap = nullptr;
    if (auto failure = loadBitmapFile(lists(), path, 0, false, bitmap)) {
        return failure;
    }
    const auto creationFailure = failureByThreadError([&] { brush = CreatePatternBrush(bitmap); });
    if (const auto failure = nullIsFailure(creationFailure, brush, ERROR_NOT_ENOUGH_MEMORY)) {
        releaseGdiObject(lists(), brush);
        releaseGdiObject(lists(), bitmap);
        brush = nullptr;
        return failure;
    }
    keepGdiObject(lists(), GdiObject{.handle = brush, .patternBitmap = bitmap, .users = {}});
    give(brush, true);
    return std::nullopt;
}

HBITMAP GdiChange::bankBitmap(int32_t slot) {
    const IconBank& bank = *rd_.iconBank;
    if (bank.empty()) {
        return nullptr;
    }
    const HBITMAP bitmap = bank[clampedSlot(bank, slot)];
    give(bitmap, false);
    return bitmap;
}

bool GdiChange::failed(std::optional<int32_t> failure) {
    if (!failure) {
        return false;
    }
    stage_ = Stage::Failed;
    releaseMade();  // before the report, whose events must meet no listed but dead handle
    reportError(rd_, *failure);
    return true;
}

bool GdiChange::took(std::optional<int32_t> writeFailure, HMENU givenTo, bool withSubmenus) {
    if (failed(writeFailure)) {
        return false;
    }
    stage_ = Stage::Took;  // from here on, what it made may show
    if (givenTo) {
        for (size_t at = 0; at < givenCount_; ++at) {
            noteGdiUser(lists(), given_[at].handle, givenTo, withSubmenus);
        }
    }
    return true;
}

void GdiChange::putInBank(HBITMAP bitmap) {
    rd_.iconBank->push_back(bitmap);
    stage_ = Stage::Banked;
}

void GdiChange::releaseMade() noexcept {
    for (size_t at = 0; at < givenCount_; ++at) {
        if (given_[at].releasedOnFailure) {
            releaseGdiObject(lists(), given_[at].handle);
        }
    }
    givenCount_ = 0;
}

// A change that took releases what it replaced once nothing shows it; one that failed replaced
// nothing, and one that filled the bank nothing either; one left open (an exception, or nothing
// to write) gave what it made to no menu. A solid brush asked for may push an older one past the
// recent ones, whatever the write gave.
GdiChange::~GdiChange() {
    if (stage_ == Stage::Open) {
        releaseMade();
        return;
    }
    if (stage_ == Stage::Banked || (stage_ == Stage::Failed && !askedSolidBrush_)) {
        return;
    }
    if (stage_ == Stage::Failed) {
        replaced_.clear();  // every menu shows what it showed
    }
    try {
        if (askedSolidBrush_) {
            const std::vector<HGDIOBJ> pastRecent = solidBrushesPastRecent(lists());
            replaced_.insert(replaced_.end(), pastRecent.begin(), pastRecent.end());
        }
    } catch (...) {
        // Out of memory: the brushes past the recent ones go at a later release.
    }
    releaseUnshownOf(lists(), replaced_);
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

std::vector<HGDIOBJ> itemBitmapsShown(HMENU menu, ItemAddress at, UINT mask) noexcept {
    const ThreadErrorKeeper keeper;
    std::vector<HGDIOBJ> shown;
    try {
        if (const auto info = itemInfo(menu, at, mask)) {
            shown = {info->hbmpItem, info->hbmpChecked, info->hbmpUnchecked};  // those not read are null
        }
    } catch (...) {
        shown.clear();  // out of memory: nothing is released
    }
    return shown;
}

std::vector<HGDIOBJ> shownIn(const MenuTreeRead& tree, const MENUITEMINFOA* item) {
    std::vector<HGDIOBJ> shown(tree.backgrounds.begin(), tree.backgrounds.end());
    const auto addBitmaps = [&shown](const MENUITEMINFOA& info) {
        for (HGDIOBJ bitmap : {static_cast<HGDIOBJ>(info.hbmpItem), static_cast<HGDIOBJ>(info.hbmpChecked),
                               static_cast<HGDIOBJ>(info.hbmpUnchecked)}) {
            if (bitmap) {
                shown.push_back(bitmap);
            }
        }
    };
    for (const TreeItem& treeItem : tree.items) {
        addBitmaps(treeItem.info);
    }
    if (item) {
        addBitmaps(*item);
    }
    sortOnce(shown);
    return shown;
}

void removeFromIconBank(RunData& rd, int32_t slot) {
    IconBank& bank = *rd.iconBank;
    if (bank.empty()) {
        return;
    }
    const auto removed = bank.begin() + static_cast<ptrdiff_t>(clampedSlot(bank, slot));
    const HBITMAP bitmap = *removed;
    bank.erase(removed);
    releaseUnshown(gdiListsOf(rd), {bitmap});  // unless an item still shows it
}

void clearIconBank(RunData& rd) {
    const std::vector<HGDIOBJ> removed(rd.iconBank->begin(), rd.iconBank->end());
    rd.iconBank->clear();
    releaseUnshown(gdiListsOf(rd), removed);  // those that no item shows
}

void releaseUnshown(GdiLists lists) noexcept {
    if (!lists.objects) {
        return;
    }
    try {
        std::vector<HGDIOBJ> listed;
        for (const GdiObject& object : *lists.objects) {
            listed.push_back(object.handle);
        }
        releaseUnshown(lists, listed);
    } catch (...) {
        // Out of memory: everything stays.
    }
}

void releaseUnshown(GdiLists lists, const std::vector<HGDIOBJ>& shownBefore) noexcept {
    releaseUnshownOf(lists, shownBefore);
}

BOOL destroyMenuReleasingUnshown(GdiLists lists, HMENU menu) noexcept {
    const std::vector<HGDIOBJ> shown = shownByMenu(menu);
    const BOOL destroyed = DestroyMenu(menu);
    releaseUnshown(lists, shown);  // nothing, when the menu is still there to show it; keeps DestroyMenu's error
    return destroyed;
}

void handOverShown(GdiLists from, GdiLists to, HMENU menu) noexcept {
    if (!from.objects || !to.objects) {
        return;
    }
    const std::vector<HGDIOBJ> shown = shownByMenu(menu);
    try {
        for (HGDIOBJ handle : shown) {
            const auto listed = listedAt(*from.objects, handle);
            if (listed != from.objects->end()) {
                // Nothing asks the waiting destruction for a colour: a solid brush is kept no longer than it shows.
                listed->isSolidBrush = false;
                to.objects->push_back(std::move(*listed));
                from.objects->erase(listed);
            }
        }
    } catch (...) {
        // Out of memory: what is left stays with the ending object, which keeps what still shows.
    }
}

void releaseListAtEnd(std::unique_ptr<GdiObjects> objects) noexcept {
    const ThreadErrorKeeper keeper;
    if (!objects) {
        return;
    }
    std::vector<HGDIOBJ> shown;
    try {
        // The menus it served are gone by now: only menus that outlive them can show anything.
        std::vector<HMENU> walked;
        for (const GdiObject& object : *objects) {
            collectShownByUsers(object, walked, shown);
        }
        sortOnce(shown);
    } catch (...) {
        return;  // out of memory while walking: keep everything rather than release what may still show
    }
    for (const GdiObject& object : *objects) {
        if (!holds(shown, object.handle)) {
            deleteGdiObject(object.handle);
            deleteGdiObject(object.patternBitmap);
        }
    }
}

void releaseGdiObjectsAtEnd(RunData& rd) {
    std::unique_ptr<GdiObjects> objects(rd.gdiObjects);
    rd.gdiObjects = nullptr;
    releaseListAtEnd(std::move(objects));
}

}  // namespace tarnwick
