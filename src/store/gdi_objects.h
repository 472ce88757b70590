// The brushes and bitmaps the object makes: menu backgrounds (Solid Color, Bitmap Pattern),
// item and check-mark bitmaps and the icon bank's bitmaps (From Bitmap/Bank, Set Check Icons, Add
// to Bank). A menu shows them only
// while they exist, and menus taken from the application window outlive the object. The list
// keeps, for each, the menus it was given to. When an action replaces what a menu or an item
// shows, or takes a bitmap out of the bank, what it took off is released at once if no menu it
// was given to still shows it; the object's end releases, likewise, those that no surviving menu
// still shows. A solid brush is given again whenever its colour is asked for while it is kept: it
// is kept while it is one of the few most recently asked for (so repeating a few colours costs
// nothing) or a menu it was given to shows it, so a colour that fades through many values keeps
// only a few brushes. A bitmap is kept while the bank holds it.
//
// Three verbs: an object the object made is kept (listed), each menu given it is noted as a user,
// and an object is released (DeleteObject, and off the list) when nothing shows it any more.
//
// None of the Windows calls made here is a step of an action: every routine leaves the thread
// error value as it found it (ThreadErrorKeeper), but destroyMenuReleasingUnshown, which leaves
// what its DestroyMenu left for the caller to judge.
#pragma once

#include "contract/run_data.h"
#include "platform/win32.h"

#include <windows.h>

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <vector>

namespace tarnwick {

struct GdiObject {
    HGDIOBJ handle = nullptr;         // a brush or a bitmap
    HBITMAP patternBitmap = nullptr;  // a pattern brush's bitmap, kept and released with it
    bool isSolidBrush = false;        // then `colour` is the colour it was made for
    COLORREF colour = 0;
    std::vector<HMENU> users;  // the menus it was given to, as background or to an item
};

// The solid brush the object keeps for that colour, or null.
HBRUSH findSolidBrush(RunData& rd, COLORREF colour);

// Notes that the colour of a kept solid brush was asked for again: it is the most recent one.
void noteSolidBrushAsked(RunData& rd, HBRUSH brush);

// The kept solid brushes that are no longer among the most recently asked for: those to release
// once no menu shows them.
std::vector<HGDIOBJ> solidBrushesPastRecent(const RunData& rd);

// Lists a brush or bitmap the object has just made. When the list cannot grow, the object is
// released before the exception goes on, since nothing else would ever release it.
void keepGdiObject(RunData& rd, GdiObject object);

// Notes that `menu` (or an item in it or in a menu below it) was given the listed object `handle`,
// and with `withSubmenus` every menu below it too, as MIM_APPLYTOSUBMENUS gives them the same
// background: each still shows it after it has left that menu. A handle the list does not hold (an
// operating system bitmap value, for instance) is ignored.
void noteGdiUser(RunData& rd, HGDIOBJ handle, HMENU menu, bool withSubmenus = false);

// Releases an object that was given to nothing (its creation or the step that gives it failed),
// when there is one, and takes it off the list if it was kept, with a pattern brush's bitmap.
void releaseGdiObject(RunData& rd, HGDIOBJ handle);

// The background of `menu`, and with `withSubmenus` those of every menu below it too, read right
// before a change of background: what the change may leave unshown. Each menu is read once; out
// of memory, or when a read fails, fewer are given (and so fewer are released).
std::vector<HGDIOBJ> backgroundsShown(HMENU menu, bool withSubmenus) noexcept;

// The bitmaps that an item shows and, when it opens a submenu, everything that submenu and the
// menus below it show, read right before the item is deleted (which destroys its submenu). A
// failed read gives none; out of memory, fewer are given.
std::vector<HGDIOBJ> shownByItem(HMENU menu, ItemAddress at) noexcept;

// After a change took `replaced` off a menu or an item: releases at once, and takes off the list,
// each that the object made and that no menu it was given to still shows (the test of the
// object's end), except a solid brush among the most recently asked for, kept for its colour, and
// a bitmap the bank holds, which a slot can give again. Everything is found again by its handle, so this may follow a
// call that ran the application's events. Out of memory, everything stays.
void releaseUnshown(RunData& rd, std::span<const HGDIOBJ> replaced) noexcept;
inline void releaseUnshown(RunData& rd, std::initializer_list<HGDIOBJ> replaced) noexcept {
    releaseUnshown(rd, std::span<const HGDIOBJ>(replaced.begin(), replaced.size()));
}

// The same for every listed object: after the window destroyed a menu that no record may name any
// more (Revert Window Menu), whatever it was given to.
void releaseUnshown(RunData& rd) noexcept;

// Destroys the menu with DestroyMenu and gives its result; then releases, as above, what only the
// menu and the menus below it showed (by a deletion, or by the window that let go of it).
BOOL destroyMenuReleasingUnshown(RunData& rd, HMENU menu) noexcept;

// Moves from `from`'s list to `to`'s the objects that the menu and the menus below it show: an
// object that ends hands them to the destruction of a menu that waits for its menu loop.
void handOverShown(RunData& from, RunData& to, HMENU menu) noexcept;

// The object's end, after its own menus were destroyed: releases every listed object that no
// surviving menu it was given to still shows (as its background, an item's bitmap or check-mark
// bitmap, in the menu or any menu below it), then the list. Those still shown stay allocated.
void releaseGdiObjectsAtEnd(RunData& rd);

}  // namespace tarnwick
