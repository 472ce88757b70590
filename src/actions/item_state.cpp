// Changing one existing item of a stored menu or of one of its named submenus. Each action finds
// its menu (error 2 when it is not stored), addresses the item by position only for Position
// Method 1, makes its change and redraws the main window's menu bar.
#include "actions/action_steps.h"
#include "frame/ace_routines.h"
#include "store/errors.h"
#include "store/menu_records.h"
#include "store/store.h"

#include <algorithm>
#include <string>

namespace tarnwick {
namespace {

// The state bits that a state action works on; "on" means enabled, checked or highlighted.
struct StateBits {
    UINT bits;
    bool setMeansOff;  // MFS_DISABLED: both bits set is off (disabled); one bit alone is still enabled
};

constexpr StateBits kEnabledBits{MFS_DISABLED, true};  // 0x0003, the same bits as MFS_GRAYED
constexpr StateBits kCheckedBits{MFS_CHECKED, false};
constexpr StateBits kHighlightBits{MFS_HILITE, false};

// Request 1 ends on, 2 toggles, every other value ends off. All other bits stay as they are.
UINT newState(UINT state, StateBits target, int32_t request) {
    const bool isOn = ((state & target.bits) == target.bits) != target.setMeansOff;
    const bool endsOn = request == 1 || (request == 2 && !isOn);
    if (endsOn == isOn) {
        return state;
    }
    return endsOn != target.setMeansOff ? state | target.bits : state & ~target.bits;
}

// CheckMenuRadioItem tries every value from first to last, and a range that ends at the largest
// value (-1) never ends. By position nothing past the last item can match, so the range passed
// stops there (at first when no item lies in it) and Windows answers as for the whole range.
UINT lastPositionToTry(HMENU menu, UINT first, UINT last) {
    const int count = GetMenuItemCount(menu);
    const UINT lastItem = count > 0 ? static_cast<UINT>(count - 1) : first;
    return std::min(last, std::max(lastItem, first));
}

// Writes the item's members that `info` names; true when it worked (a failure is reported).
bool setItemInfo(RunData& rd, HMENU menu, const ItemAddress& at, MENUITEMINFOA& info) {
    return !reportIfFailed(rd, failureByResult(SetMenuItemInfoA(menu, at.item, at.fByPosition(), &info)));
}

// Actions 22, 23 and 25: read the state, work out the new one, and write it even when it is the
// same.
void setState(RunData& rd, Parameters& in, StateBits target) {
    const int32_t item = in.integer();
    const int32_t positionMethod = in.integer();
    const int32_t request = in.integer();
    const std::string menuName = in.text();
    const std::string submenuName = in.text();

    const auto menu = resolveMenuOrReport(rd, menuName, submenuName);
    if (!menu) {
        return;
    }
    const ItemAddress at = addressItem(item, positionMethod);
    MENUITEMINFOA read = newItemInfo(MIIM_STATE);
    if (reportIfFailed(rd, failureByResult(GetMenuItemInfoA(menu->menu, at.item, at.fByPosition(), &read)))) {
        return;
    }
    MENUITEMINFOA write = newItemInfo(MIIM_STATE);
    write.fState = newState(read.fState, target, request);
    if (setItemInfo(rd, menu->menu, at, write)) {
        redrawMenuBar(rd);
    }
}

}  // namespace

// Item -1 leaves the menu without a default item. A failure is reported and the menu bar redrawn
// all the same.
void setDefaultItem(RunData& rd, Parameters& in) {
    const int32_t item = in.integer();
    const int32_t positionMethod = in.integer();
    const std::string menuName = in.text();
    const std::string submenuName = in.text();

    const auto menu = resolveMenuOrReport(rd, menuName, submenuName);
    if (!menu) {
        return;
    }
    const ItemAddress at = addressItem(item, positionMethod);
    reportIfFailed(rd, failureByResult(SetMenuDefaultItem(menu->menu, at.item, at.fByPosition())));
    redrawMenuBar(rd);
}

// Only the text changes; the item's type, state, identifier and bitmaps stay.
void setText(RunData& rd, Parameters& in) {
    const int32_t item = in.integer();
    const int32_t positionMethod = in.integer();
    const std::string text = in.text();
    const std::string accelerator = in.text();
    const std::string menuName = in.text();
    const std::string submenuName = in.text();

    const auto menu = resolveMenuOrReport(rd, menuName, submenuName);
    if (!menu) {
        return;
    }
    const ItemAddress at = addressItem(item, positionMethod);
    std::string composed = itemText(text, accelerator);
    MENUITEMINFOA info = newItemInfo(MIIM_STRING);
    info.dwTypeData = composed.data();
    if (setItemInfo(rd, menu->menu, at, info)) {
        redrawMenuBar(rd);
    }
}

void setId(RunData& rd, Parameters& in) {
    const int32_t item = in.integer();
    const int32_t positionMethod = in.integer();
    const int32_t identifier = in.integer();
    const std::string menuName = in.text();
    const std::string submenuName = in.text();

    const auto menu = resolveMenuOrReport(rd, menuName, submenuName);
    if (!menu) {
        return;
    }
    const ItemAddress at = addressItem(item, positionMethod);
    MENUITEMINFOA info = newItemInfo(MIIM_ID);
    info.wID = magnitude(identifier);
    if (setItemInfo(rd, menu->menu, at, info)) {
        redrawMenuBar(rd);
    }
}

void setEnabled(RunData& rd, Parameters& in) {
    setState(rd, in, kEnabledBits);
}

void setCheck(RunData& rd, Parameters& in) {
    setState(rd, in, kCheckedBits);
}

// One Position Method for the item and both ends of the group; Windows marks the item and clears
// the marks of the rest of the range.
void setRadioCheck(RunData& rd, Parameters& in) {
    const int32_t item = in.integer();
    const int32_t first = in.integer();
    const int32_t last = in.integer();
    const int32_t positionMethod = in.integer();
    const std::string menuName = in.text();
    const std::string submenuName = in.text();

    const auto menu = resolveMenuOrReport(rd, menuName, submenuName);
    if (!menu) {
        return;
    }
    const ItemAddress at = addressItem(item, positionMethod);
    const UINT firstTried = static_cast<UINT>(first);
    const UINT lastTried =
        at.byPosition ? lastPositionToTry(menu->menu, firstTried, static_cast<UINT>(last)) : static_cast<UINT>(last);
    if (reportIfFailed(rd,
                       failureByResult(CheckMenuRadioItem(menu->menu, firstTried, lastTried, at.item, at.flag())))) {
        return;
    }
    redrawMenuBar(rd);
}

void setHighlight(RunData& rd, Parameters& in) {
    setState(rd, in, kHighlightBits);
}

}  // namespace tarnwick
