// Item bitmaps: an item's icon (hbmpItem) from the operating system's predefined menu bitmaps,
// from a bitmap file or from the icon bank, and its check-mark bitmaps; and the icon bank, the
// object's list of loaded bitmaps that items share by slot number (from 1). A bitmap the object
// loaded is released as soon as an action takes it off an item and no menu it was given to still
// shows it, unless the bank holds it; a bitmap taken out of the bank is released likewise when no
// item shows it, and stays for the items that still show it after its slot is gone.
#include "actions/icons.h"

#include "actions/action_steps.h"
#include "platform/win32.h"
#include "store/errors.h"
#include "store/gdi_objects.h"
#include "store/store.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tarnwick {
namespace {

// With LR_LOADTRANSPARENT Windows replaces the colour of the first pixel by the window colour.
UINT loadFlags(int32_t transparency) {
    return transparency == 1 ? LR_LOADFROMFILE | LR_LOADTRANSPARENT : LR_LOADFROMFILE;
}

// Loads a bitmap file at its own size, judged by the thread error value; a null bitmap fails too.
// With `skipEmpty`, an empty path is not loaded and gives a null bitmap, but the thread error
// value is still cleared and tested. A loaded bitmap is listed among the object's GDI objects; on
// failure nothing is kept.
std::optional<int32_t> loadBitmap(RunData& rd,
                                  const std::string& path,
                                  int32_t transparency,
                                  HBITMAP& bitmap,
                                  bool skipEmpty = false) {
    bitmap = nullptr;
    const bool skipped = skipEmpty && path.empty();
    std::optional<int32_t> failure = failureByThreadError([&] {
        if (!skipped) {
            bitmap =
                static_cast<HBITMAP>(LoadImageA(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0, loadFlags(transparency)));
        }
    });
    if (!skipped) {
        failure = nullIsFailure(failure, bitmap);
    }
    if (failure) {
        releaseGdiObject(rd, bitmap);
        bitmap = nullptr;
        return failure;
    }
    if (bitmap) {
        GdiObject loaded;
        loaded.handle = bitmap;
        keepGdiObject(rd, std::move(loaded));
    }
    return std::nullopt;
}

// The decimal number a text begins with, read as the C library's strtol does in base 10: white
// space skipped, an optional sign, the digits up to the first other character; 0 when no digit
// follows. A number too large for 32 bits is held at the nearest limit, which slot clamping
// treats the same.
int32_t leadingNumber(const std::string& text) {
    size_t at = 0;
    const auto isSpace = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    while (at < text.size() && isSpace(text[at])) {
        ++at;
    }
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
        negative = text[at] == '-';
        ++at;
    }
    int64_t value = 0;
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
        value = value * 10 + (text[at] - '0');
        if (value > INT32_MAX) {
            value = int64_t{INT32_MAX} + 1;  // stays above the limit; no overflow however long
        }
    }
    if (negative) {
        value = -value;
    }
    return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

// Slot clamping for a bank that is not empty: below 1 is slot 1, above the last is the last.
// Gives the zero-based index.
size_t clampedSlot(const IconBank& bank, int32_t slot) {
    if (slot < 1) {
        return 0;
    }
    return std::min<size_t>(static_cast<size_t>(slot), bank.size()) - 1;
}

// Step 4 of every item-bitmap action: writes the members that the mask names. Gives the failure
// to report (and then nothing is redrawn).
std::optional<int32_t> giveItemBitmaps(HMENU menu, const ItemAddress& at, MENUITEMINFOA info) {
    return failureOfMenuCall(menu, ERROR_MENU_ITEM_NOT_FOUND,
                             [&] { return SetMenuItemInfoA(menu, at.item, at.fByPosition(), &info); });
}

// The bitmaps the item shows in the members that `mask` names (MIIM_BITMAP, MIIM_CHECKMARKS), read
// before step 4 writes them: what it may leave unshown. A failed read gives none; the write that
// follows then fails as well.
MENUITEMINFOA shownBefore(HMENU menu, const ItemAddress& at, UINT mask) {
    const ThreadErrorKeeper keeper;
    return itemInfo(menu, at, mask).value_or(MENUITEMINFOA{});
}

MENUITEMINFOA iconInfo(HBITMAP bitmap) {
    MENUITEMINFOA info = newItemInfo(MIIM_BITMAP);
    info.hbmpItem = bitmap;
    return info;
}

}  // namespace

// The value is one of the predefined HBMMENU_ values (the object's expressions give them), passed
// unchecked as a bitmap handle.
void fromOsIcon(RunData& rd, int32_t icon, ItemAt at, MenuTarget target) {
    const auto bitmap = reinterpret_cast<HBITMAP>(static_cast<uintptr_t>(static_cast<uint32_t>(icon)));
    const MENUITEMINFOA before = shownBefore(target.menu, at, MIIM_BITMAP);
    if (reportIfFailed(rd, giveItemBitmaps(target.menu, at, iconInfo(bitmap)))) {
        return;
    }
    redrawMenuBar(rd);
    releaseUnshown(rd, {before.hbmpItem});
}

// Parameter 1 names a bank slot when it begins with a number other than 0, and a bitmap file
// otherwise. A slot named while the bank is empty ends the action without a word.
void fromBitmapOrBank(RunData& rd, const std::string& source, ItemAt at, MenuTarget target, int32_t transparency) {
    const int32_t slot = leadingNumber(source);
    HBITMAP bitmap = nullptr;
    bool loaded = false;
    if (slot != 0) {
        if (rd.iconBank->empty()) {
            return;
        }
        bitmap = (*rd.iconBank)[clampedSlot(*rd.iconBank, slot)];
    } else {
        if (reportIfFailed(rd, loadBitmap(rd, source, transparency, bitmap))) {
            return;
        }
        loaded = true;
    }
    const MENUITEMINFOA before = shownBefore(target.menu, at, MIIM_BITMAP);
    if (const auto failure = giveItemBitmaps(target.menu, at, iconInfo(bitmap))) {
        if (loaded) {
            releaseGdiObject(rd, bitmap);  // given to no item
        }
        reportError(rd, *failure);
        return;
    }
    noteGdiUser(rd, bitmap, target.menu);
    redrawMenuBar(rd);
    releaseUnshown(rd, {before.hbmpItem});
}

// The bitmap the item showed is released only when it is one the object loaded, the bank does not
// hold it and no other item shows it.
void removeItemIcon(RunData& rd, ItemAt at, MenuTarget target) {
    const MENUITEMINFOA before = shownBefore(target.menu, at, MIIM_BITMAP);
    if (reportIfFailed(rd, giveItemBitmaps(target.menu, at, iconInfo(nullptr)))) {
        return;
    }
    redrawMenuBar(rd);
    releaseUnshown(rd, {before.hbmpItem});
}

// A blank checked path gives Windows' own check mark, a blank unchecked path nothing. Both members
// are always written, so a blank path also takes away a bitmap the item had.
void setCheckIcons(RunData& rd,
                   const std::string& checkedPath,
                   const std::string& uncheckedPath,
                   ItemAt at,
                   MenuTarget target,
                   int32_t transparency) {
    HBITMAP checked = nullptr;
    if (reportIfFailed(rd, loadBitmap(rd, checkedPath, transparency, checked, true))) {
        return;
    }
    HBITMAP unchecked = nullptr;
    if (const auto failure = loadBitmap(rd, uncheckedPath, transparency, unchecked, true)) {
        releaseGdiObject(rd, checked);  // given to no item
        reportError(rd, *failure);
        return;
    }
    MENUITEMINFOA info = newItemInfo(MIIM_CHECKMARKS);
    info.hbmpChecked = checked;
    info.hbmpUnchecked = unchecked;
    const MENUITEMINFOA before = shownBefore(target.menu, at, MIIM_CHECKMARKS);
    if (const auto failure = giveItemBitmaps(target.menu, at, info)) {
        releaseGdiObject(rd, checked);
        releaseGdiObject(rd, unchecked);
        reportError(rd, *failure);
        return;
    }
    noteGdiUser(rd, checked, target.menu);
    noteGdiUser(rd, unchecked, target.menu);
    redrawMenuBar(rd);
    releaseUnshown(rd, {before.hbmpChecked, before.hbmpUnchecked});
}

void addToBank(RunData& rd, const std::string& path, int32_t transparency) {
    HBITMAP bitmap = nullptr;
    if (reportIfFailed(rd, loadBitmap(rd, path, transparency, bitmap))) {
        return;
    }
    rd.iconBank->push_back(bitmap);  // listed already, and kept while the bank holds it
}

// The later slots move down by one; the bitmap stays allocated for the items that show it.
void removeFromBank(RunData& rd, int32_t slot) {
    IconBank& bank = *rd.iconBank;
    if (bank.empty()) {
        return;
    }
    const auto removed = bank.begin() + static_cast<ptrdiff_t>(clampedSlot(bank, slot));
    const HBITMAP bitmap = *removed;
    bank.erase(removed);
    releaseUnshown(rd, {bitmap});  // unless an item still shows it
}

void clearBank(RunData& rd) {
    const std::vector<HGDIOBJ> removed(rd.iconBank->begin(), rd.iconBank->end());
    rd.iconBank->clear();
    releaseUnshown(rd, removed);  // those that no item shows
}

}  // namespace tarnwick
