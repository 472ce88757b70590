// The brushes and bitmaps the object makes: menu backgrounds (Solid Color, Bitmap Pattern),
// item and check-mark bitmaps and the icon bank's bitmaps (From Bitmap/Bank, Set Check Icons, Add
// to Bank). A menu shows them only while they exist, and menus taken from the application window
// outlive the object. The list keeps, for each, the menus it was given to.
//
// An action makes and replaces them through one owner, a GdiChange: it makes (loads a bitmap,
// makes a solid or pattern brush) or gives again (a bank's bitmap, a kept solid brush), says what
// its write replaces (read right before the write), then hands the change the write's outcome.
// A failed write releases everything the change made before the failure is reported, so that the
// application's events meet no listed but dead handle; a write that took notes the menus given as
// users, and the end of the change (after the action's redraw) releases what it replaced that no
// menu it was given to still shows. An exception ends the change as a failure that nothing
// reports: what it made and gave to no menu is released, nothing shown is.
//
// A solid brush is given again whenever its colour is asked for while it is kept: it is kept while
// it is one of the few most recently asked for (so repeating a few colours costs nothing) or a
// menu it was given to shows it, so a colour that fades through many values keeps only a few
// brushes. A bitmap is kept while the bank holds it. The destruction of a menu and the object's
// end release, likewise, what no surviving menu shows any more.
//
// None of the Windows calls made here for the list is a step of an action: they leave the thread
// error value as they found it (ThreadErrorKeeper), but destroyMenuReleasingUnshown, which leaves
// what its DestroyMenu left for the caller to judge, and the makings, which are judged.
#pragma once

#include "contract/run_data.h"
#include "platform/win32.h"

#include <windows.h>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tarnwick {

struct GdiObject {
    HGDIOBJ handle = nullptr;         // a brush or a bitmap
    HBITMAP patternBitmap = nullptr;  // a pattern brush's bitmap, kept and released with it
    bool isSolidBrush = false;        // then `colour` is the colour it was made for
    COLORREF colour = 0;
    std::vector<HMENU> users;  // the menus it was given to, as background or to an item
};

// The lists the brushes and bitmaps are kept in: an object's own (its record's), or those of the
// ended objects whose menus wait for their destruction (the process's), which have no bank.
struct GdiLists {
    GdiObjects* objects = nullptr;
    IconBank* bank = nullptr;
};

inline GdiLists gdiListsOf(const RunData& rd) {
    return GdiLists{rd.gdiObjects, rd.iconBank};
}

// One action's change of the brushes and bitmaps that menus show. Made on the action's stack
// before its first making; what it makes is listed at once. Every making and the write give the
// failure to report, or nothing.
class GdiChange {
  public:
    explicit GdiChange(RunData& rd) : rd_(rd) {}
    // The change's end, after the action's redraw.
    ~GdiChange();
    GdiChange(const GdiChange&) = delete;
    GdiChange& operator=(const GdiChange&) = delete;

    // Loads a bitmap file at its own size, judged by the thread error value; a null bitmap fails
    // too. With `skipEmpty`, an empty path is not loaded and gives a null bitmap, but the thread
    // error value is still cleared and tested. What a failed load gave is released at once.
    std::optional<int32_t> loadBitmap(const std::string& path,
                                      int32_t transparency,
                                      HBITMAP& bitmap,
                                      bool skipEmpty = false);
    // The brush kept for the colour (then the most recent one, with the thread error value cleared
    // as a making leaves it), or a new one, judged by the thread error value.
    std::optional<int32_t> solidBrush(COLORREF colour, HBRUSH& brush);
    // A pattern brush of a bitmap file; the bitmap is kept and released with the brush.
    std::optional<int32_t> patternBrush(const std::string& path, HBRUSH& brush);
    // The bitmap of a bank slot (slots from 1; below 1 is the first, above the last the last), or
    // null when the bank is empty.
    HBITMAP bankBitmap(int32_t slot);

    // The write that gives what the change made or gave, as one call: what it replaces
    // (`replaced`, read right before it), the write itself (a lambda giving its failure, or
    // nothing), then what it took: a failure goes as `failed`; a write that took notes the menu
    // `givenTo` (and, with `withSubmenus`, every menu below it, as MIM_APPLYTOSUBMENUS gives them
    // the same background: each still shows it after it has left that menu) as users of what the
    // change gave. What it replaced is released at the change's end, once nothing shows it. True
    // when the write took.
    template <typename Write>
    bool write(std::vector<HGDIOBJ> replaced, Write&& write, HMENU givenTo = nullptr, bool withSubmenus = false) {
        replaced_ = std::move(replaced);
        return took(write(), givenTo, withSubmenus);
    }

    // A failed making: releases what the change made (but a solid brush, kept for its colour
    // while it is recent), then reports the failure. True when there was one.
    bool failed(std::optional<int32_t> failure);
    // Puts a bitmap the change loaded into the bank's last slot: kept while the bank holds it.
    void putInBank(HBITMAP bitmap);

  private:
    enum class Stage : uint8_t { Open, Failed, Took, Banked };

    bool took(std::optional<int32_t> writeFailure, HMENU givenTo, bool withSubmenus);
    struct Given {
        HGDIOBJ handle;
        bool releasedOnFailure;  // made by this change, and not a solid brush kept for its colour
    };

    void give(HGDIOBJ handle, bool releasedOnFailure) {
        if (handle && givenCount_ < given_.size()) {
            given_[givenCount_++] = Given{handle, releasedOnFailure};
        }
    }
    void releaseMade() noexcept;
    GdiLists lists() const { return gdiListsOf(rd_); }

    RunData& rd_;
    std::array<Given, 2> given_{};  // at most a checked and an unchecked bitmap
    size_t givenCount_ = 0;
    std::vector<HGDIOBJ> replaced_;
    bool askedSolidBrush_ = false;  // then brushes past the recent ones may go too
    Stage stage_ = Stage::Open;
};

// What a write replaces, read right before it: the background of the menu, and with
// `withSubmenus` of every menu below it; the item's bitmaps in the members that `mask` names
// (MIIM_BITMAP, MIIM_CHECKMARKS). A failed read gives none; out of memory, fewer.
std::vector<HGDIOBJ> backgroundsShown(HMENU menu, bool withSubmenus) noexcept;
std::vector<HGDIOBJ> itemBitmapsShown(HMENU menu, ItemAddress at, UINT mask) noexcept;

// Every brush and bitmap that a walked tree shows (the menus' backgrounds, the items' bitmaps and
// check-mark bitmaps) with those of `item`, an item read with its bitmaps, when given: what a
// disposal takes away. Sorted, each once.
std::vector<HGDIOBJ> shownIn(const MenuTreeRead& tree, const MENUITEMINFOA* item = nullptr);

// Takes a bitmap out of the bank (the slot clamped as for bankBitmap; the later slots move down
// by one) and releases it unless an item still shows it. An empty bank is left as it is.
void removeFromIconBank(RunData& rd, int32_t slot);

// Empties the bank and releases those of its bitmaps that no item shows.
void clearIconBank(RunData& rd);

// Releases, for every listed object, what no menu it was given to still shows: after the window
// destroyed a menu that no record may name any more (Revert Window Menu), whatever it was given to.
void releaseUnshown(GdiLists lists) noexcept;

// Releases those of `shownBefore` (what a menu showed before it went) that the lists hold and that
// no menu they were given to still shows, but a recent solid brush and a bitmap the bank holds.
void releaseUnshown(GdiLists lists, const std::vector<HGDIOBJ>& shownBefore) noexcept;

// Destroys the menu with DestroyMenu and gives its result; then releases, as above, what only the
// menu and the menus below it showed (by a deletion, or by the window that let go of it).
BOOL destroyMenuReleasingUnshown(GdiLists lists, HMENU menu) noexcept;

// Moves from `from` to `to` the objects that the menu and the menus below it show: an object that
// ends hands them to the destruction of a menu that waits for its menu loop.
void handOverShown(GdiLists from, GdiLists to, HMENU menu) noexcept;

// The end of a list, once the menus it served are destroyed: releases every listed object that no
// surviving menu it was given to still shows (as its background, an item's bitmap or check-mark
// bitmap, in the menu or any menu below it), then the list. Those still shown stay allocated.
void releaseListAtEnd(std::unique_ptr<GdiObjects> objects) noexcept;

// The object's end, after its own menus were destroyed: its list ends as above.
void releaseGdiObjectsAtEnd(RunData& rd);

}  // namespace tarnwick
