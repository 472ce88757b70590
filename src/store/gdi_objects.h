// The brushes and bitmaps the object makes: menu backgrounds (actions 13 and 37), item and
// check-mark bitmaps and the icon bank's bitmaps (actions 27, 29 and 34). A menu shows them only
// while they exist, and menus taken from the application window outlive the object, so nothing
// is released while the object lives. The list keeps, for each, the menus it was given to; the
// object's end releases those that no surviving menu still shows. A solid brush is made once for
// each colour and given again whenever that colour is asked for, so repeating a colour costs
// nothing.
#pragma once

#include "frame/run_data.h"

#include <windows.h>

#include <cstdint>
#include <optional>
#include <vector>

namespace tarnwick {

struct GdiObject {
    HGDIOBJ handle = nullptr;         // a brush or a bitmap
    HBITMAP patternBitmap = nullptr;  // a pattern brush's bitmap, kept and released with it
    bool isSolidBrush = false;        // then `colour` is the colour it was made for
    COLORREF colour = 0;
    std::vector<HMENU> users;  // the menus it was given to, as background or to an item
};

// The solid brush the object already made for that colour, or null.
HBRUSH findSolidBrush(RunData& rd, COLORREF colour);

// Lists a brush or bitmap the object has just made. When the list cannot grow, the object is
// released before the exception goes on, since nothing else would ever release it.
void keepGdiObject(RunData& rd, GdiObject object);

// Notes that `menu` (or an item in it or in a menu below it) was given the listed object `handle`.
// A handle the list does not hold (an operating system bitmap value, for instance) is ignored.
void noteGdiUser(RunData& rd, HGDIOBJ handle, HMENU menu);

// A brush or bitmap made by a call judged by the thread error value fails also when it is null
// although the value stayed 0 (Wine's LoadImageA on a file that is not a bitmap): the failure is
// then reported with the 0 that the call left, rather than a null passed on as a bitmap or brush.
inline std::optional<int32_t> nullIsFailure(std::optional<int32_t> failure, HGDIOBJ made) {
    if (!failure && !made) {
        return 0;
    }
    return failure;
}

// Releases an object that was given to nothing (its creation or the step that gives it failed),
// when there is one. It must not be in the list.
void discardGdiObject(HGDIOBJ handle);

// The object's end, after its own menus were destroyed: releases every listed object that no
// surviving menu it was given to still shows (as its background, an item's bitmap or check-mark
// bitmap, in the menu or any menu below it), then the list. Those still shown stay allocated.
void releaseGdiObjects(RunData& rd);

}  // namespace tarnwick
