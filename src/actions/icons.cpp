// Item bitmaps: an item's icon (hbmpItem) from the operating system's predefined menu bitmaps,
// from a bitmap file or from the icon bank, and its check-mark bitmaps; and the icon bank, the
// object's list of loaded bitmaps that items share by slot number (from 1). Each action makes and
// replaces its bitmaps through a GdiChange (store/gdi_objects.h): a bitmap the object loaded is
// released as soon as an action takes it off an item and no menu it was given to still shows it,
// unless the bank holds it; a bitmap taken out of the bank is released likewise when no item
// shows it, and stays for the items that still show it after its slot is gone.
#include "actions/icons.h"

#include "actions/action_steps.h"
#include "platform/win32.h"
#include "store/gdi_objects.h"

#include <algorithm>
#include <cstdint>
#include <string>

namespace tarnwick {
namespace {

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

// Step 4 of every item-bitmap action: reads what the item shows in the members that the mask
// names, writes them, and redraws once the write took (a failed write is reported and nothing is
// redrawn). What the item no longer shows is released when the change ends.
void changeItemBitmaps(RunData& rd, GdiChange& change, MenuTarget target, ItemAt at, MENUITEMINFOA info) {
    if (change.write(
            itemBitmapsShown(target.menu, at, info.fMask),
            [&] {
                return failureOfMenuCall(target.menu, ERROR_MENU_ITEM_NOT_FOUND, [&] {
                    return SetMenuItemInfoA(target.menu, at.item, at.fByPosition(), &info);
                });
            },
            target.menu)) {
        redrawMenuBar(rd);
    }
}

// The item-icon change of From OS Icon, Remove Item Icon and From Bitmap/Bank.
void changeItemIcon(RunData& rd, GdiChange& change, MenuTarget target, ItemAt at, HBITMAP bitmap) {
    MENUITEMINFOA info = newItemInfo(MIIM_BITMAP);
    info.hbmpItem = bitmap;
    changeItemBitmaps(rd, change, target, at, info);
}

}  // namespace

// The value is one of the predefined HBMMENU_ values (the object's expressions give them), passed
// unchecked as a bitmap handle.
void fromOsIcon(RunData& rd, int32_t icon, ItemAt at, MenuTarget target) {
    GdiChange change(rd);
    changeItemIcon(rd, change, target, at,
                   reinterpret_cast<HBITMAP>(static_cast<uintptr_t>(static_cast<uint32_t>(icon))));
}

// Parameter 1 names a bank slot when it begins with a number other than 0, and a bitmap file
// otherwise. A slot named while the bank is empty ends the action without a word.
void fromBitmapOrBank(RunData& rd, const std::string& source, ItemAt at, MenuTarget target, int32_t transparency) {
    GdiChange change(rd);
    HBITMAP bitmap = nullptr;
    if (const int32_t slot = leadingNumber(source); slot != 0) {
        bitmap = change.bankBitmap(slot);
        if (!bitmap) {
            return;
        }
    } else if (change.failed(change.loadBitmap(source, transparency, bitmap))) {
        return;
    }
    changeItemIcon(rd, change, target, at, bitmap);
}

// The bitmap the item showed is released only when it is one the object loaded, the bank does not
// hold it and no other item shows it.
void removeItemIcon(RunData& rd, ItemAt at, MenuTarget target) {
    GdiChange change(rd);
    changeItemIcon(rd, change, target, at, nullptr);
}

// A blank checked path gives Windows' own check mark, a blank unchecked path nothing. Both members
// are always written, so a blank path also takes away a bitmap the item had.
void setCheckIcons(RunData& rd,
                   const std::string& checkedPath,
                   const std::string& uncheckedPath,
                   ItemAt at,
                   MenuTarget target,
                   int32_t transparency) {
    GdiChange change(rd);
    MENUITEMINFOA info = newItemInfo(MIIM_CHECKMARKS);
    if (change.failed(change.loadBitmap(checkedPath, transparency, info.hbmpChecked, true)) ||
        change.failed(change.loadBitmap(uncheckedPath, transparency, info.hbmpUnchecked, true))) {
        return;
    }
    changeItemBitmaps(rd, change, target, at, info);
}

void addToBank(RunData& rd, const std::string& path, int32_t transparency) {
    GdiChange change(rd);
    HBITMAP bitmap = nullptr;
    if (!change.failed(change.loadBitmap(path, transparency, bitmap))) {
        change.putInBank(bitmap);
    }
}

// The later slots move down by one; the bitmap stays allocated for the items that show it.
void removeFromBank(RunData& rd, int32_t slot) {
    removeFromIconBank(rd, slot);
}

void clearBank(RunData& rd) {
    clearIconBank(rd);
}

}  // namespace tarnwick
