// Menu-wide options: the background brush, the auto-dismiss and modeless styles, the checkmark
// space, the maximum height, and the exclusion rectangle that the popup display keeps clear.
// "Apply to submenus" is MIM_APPLYTOSUBMENUS, with which Windows gives every submenu of the menu
// the same setting. A background that a new one replaces is released at once when the object
// made it and no menu still shows it, unless it is a solid brush of a recent colour, kept for it:
// both brushes are made and given through a GdiChange (store/gdi_objects.h).
#include "actions/styles.h"

#include "actions/action_steps.h"
#include "platform/win32.h"
#include "store/errors.h"
#include "store/gdi_objects.h"
#include "store/store.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>

namespace tarnwick {
namespace {

constexpr DWORD kNoCheckSpace = MNS_NOCHECK;      // 0x80000000
constexpr DWORD kCheckOrBitmap = MNS_CHECKORBMP;  // 0x04000000

DWORD applyMask(DWORD mask, int32_t applyToSubmenus) {
    return applyToSubmenus == 1 ? mask | MIM_APPLYTOSUBMENUS : mask;
}

// The menu's style bits, read before a style change; nothing when the read failed, which is
// reported with the code it left, as the write on the same menu would be. A style built from
// nothing would clear the bits the read could not give, MNS_NOTIFYBYPOS among them, with which a
// popup's choices reach the application; so the action goes on as after a failed write instead.
std::optional<DWORD> menuStyleOrReport(RunData& rd, HMENU menu) {
    MENUINFO info = newMenuInfo(MIM_STYLE);
    if (reportIfFailed(rd,
                       failureOfMenuCall(menu, ERROR_INVALID_PARAMETER, [&] { return GetMenuInfo(menu, &info); }))) {
        return std::nullopt;
    }
    return info.dwStyle;
}

// A menu refuses an option only for a value it does not take.
std::optional<int32_t> setMenuInfo(HMENU menu, const MENUINFO& info) {
    return failureOfMenuCall(menu, ERROR_INVALID_PARAMETER, [&] { return SetMenuInfo(menu, &info); });
}

std::optional<int32_t> setStyle(HMENU menu, DWORD mask, DWORD style) {
    MENUINFO info = newMenuInfo(mask);
    info.dwStyle = style;
    return setMenuInfo(menu, info);
}

// Step 2 of Solid Color and Bitmap Pattern: reads the backgrounds the brush replaces, gives it,
// and redraws whether the write took or not. What no menu shows any more is released when the
// change ends.
void giveBackground(RunData& rd, GdiChange& change, MenuTarget target, int32_t applyToSubmenus, HBRUSH brush) {
    const bool withSubmenus = applyToSubmenus == 1;
    MENUINFO info = newMenuInfo(applyMask(MIM_BACKGROUND, applyToSubmenus));
    info.hbrBack = brush;
    change.write(
        backgroundsShown(target.menu, withSubmenus), [&] { return setMenuInfo(target.menu, info); }, target.menu,
        withSubmenus);
    redrawMenuBar(rd);
}

// Set Auto-Dismiss and Set Modality: one style bit of a stored menu's own menu and all its submenus, set when the
// choice is exactly 1 and cleared otherwise; the other bits stay as read. Nothing is redrawn.
void setStyleBit(RunData& rd, HMENU menu, int32_t choice, DWORD bit) {
    const std::optional<DWORD> style = menuStyleOrReport(rd, menu);
    if (!style) {
        return;
    }
    const DWORD newStyle = choice == 1 ? *style | bit : *style & ~bit;
    reportIfFailed(rd, setStyle(menu, MIM_STYLE | MIM_APPLYTOSUBMENUS, newStyle));
}

// A rectangle side as the absolute value of its parameter; the magnitude of -2147483648 does not
// fit a signed side and is taken as the largest one.
LONG side(int32_t value) {
    return static_cast<LONG>(std::min<uint32_t>(magnitude(value), INT32_MAX));
}

}  // namespace

// The object keeps the brushes of recent colours and of colours a menu shows, and gives one again
// when its colour comes back; a new brush is made, judged by the thread error value, only for a
// colour it does not keep. A colour's brush that leaves the recent ones is released once no menu
// shows it.
void solidColor(RunData& rd, MenuTarget target, int32_t colour, int32_t applyToSubmenus) {
    GdiChange change(rd);
    HBRUSH brush = nullptr;
    if (!change.failed(change.solidBrush(static_cast<COLORREF>(colour), brush))) {
        giveBackground(rd, change, target, applyToSubmenus, brush);
    }
}

// The bitmap stays allocated with its pattern brush for as long as the brush can be shown, and is
// released with it.
void bitmapPattern(RunData& rd, MenuTarget target, const std::string& path, int32_t applyToSubmenus) {
    GdiChange change(rd);
    HBRUSH brush = nullptr;
    if (!change.failed(change.patternBrush(path, brush))) {
        giveBackground(rd, change, target, applyToSubmenus, brush);
    }
}

// Only popup menus dismiss themselves.
void setAutoDismiss(RunData& rd, StoredPopup popup, int32_t choice) {
    setStyleBit(rd, popup->menu, choice, MNS_AUTODISMISS);
}

// Menu bars too can be made modeless.
void setModality(RunData& rd, StoredMenu& stored, int32_t choice) {
    setStyleBit(rd, stored.menu, choice, MNS_MODELESS);
}

// 1 and 2 each add their bit and keep the other; any other value clears both.
void setCheckmarkSpace(RunData& rd, MenuTarget target, int32_t choice, int32_t applyToSubmenus) {
    if (std::optional<DWORD> style = menuStyleOrReport(rd, target.menu)) {
        if (choice == 1) {
            *style |= kNoCheckSpace;
        } else if (choice == 2) {
            *style |= kCheckOrBitmap;
        } else {
            *style &= ~(kNoCheckSpace | kCheckOrBitmap);
        }
        reportIfFailed(rd, setStyle(target.menu, applyMask(MIM_STYLE, applyToSubmenus), *style));
    }
    redrawMenuBar(rd);
}

// Windows reads a maximum height of 0 as the screen's height.
void setMaximumHeight(RunData& rd, MenuTarget target, int32_t height, int32_t applyToSubmenus) {
    MENUINFO info = newMenuInfo(applyMask(MIM_MAXHEIGHT, applyToSubmenus));
    info.cyMax = magnitude(height);
    reportIfFailed(rd, setMenuInfo(target.menu, info));
    redrawMenuBar(rd);
}

// Only the stored record changes; the popup display passes the rectangle to Windows.
void setExclusionRectangle(RunData&, StoredPopup popup, RECT sides) {
    popup->exclusionRect = RECT{side(sides.left), side(sides.top), side(sides.right), side(sides.bottom)};
    popup->hasExclusionRect = true;
}

// The rectangle's values stay; the popup display no longer passes them.
void removeExclusionRectangle(RunData&, StoredPopup popup) {
    popup->hasExclusionRect = false;
}

}  // namespace tarnwick
