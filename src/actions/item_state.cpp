// Changing one existing item of a stored menu or of one of its named submenus. Before a routine
// runs, its entry has found the menu (error 2 when it is not stored) and addressed the item, by
// position only for Position Method 1; the routine makes its change and redraws the main window's
// menu bar.
#include "actions/item_state.h"

#include "actions/action_steps.h"
#include "platform/win32.h"
#include "store/errors.h"
#include "store/store.h"

#include <algorithm>
#include <climits>
#include <iterator>
#include <string>
#include <vector>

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
UINT newState(UINT state, StateBits stateBits, int32_t request) {
    const bool isOn = ((state & stateBits.bits) == stateBits.bits) != stateBits.setMeansOff;
    const bool endsOn = request == 1 || (request == 2 && !isOn);
    if (endsOn == isOn) {
        return state;
    }
    return endsOn != stateBits.setMeansOff ? state | stateBits.bits : state & ~stateBits.bits;
}

// What one CheckMenuRadioItem is given. It tries every value from first to last in turn, so a
// range that ends at the largest value (-1) never ends: the count wraps to 0.
struct RadioRange {
    UINT first;
    UINT last;
};

// A value that names an item, with the menu that holds the item.
struct NamedValue {
    UINT value;
    HMENU menu;
};

bool lowerValue(const NamedValue& a, const NamedValue& b) {
    return a.value < b.value;
}

// The values that name an item, ascending, each once with the menu where it is found first: the
// menu's positions, or the identifiers in it and below it, since the search by identifier goes
// into submenus.
std::vector<NamedValue> valuesNamingItems(HMENU menu, bool byPosition) {
    // These reads are the object's own: the error reported is the one CheckMenuRadioItem leaves.
    const ThreadErrorKeeper keeper;
    std::vector<NamedValue> values;
    if (byPosition) {
        const UINT count = static_cast<UINT>(std::max(GetMenuItemCount(menu), 0));
        for (UINT position = 0; position < count; ++position) {
            values.push_back({position, menu});
        }
        return values;
    }
    // In the order a search by identifier meets them, so that each keeps the menu where it is found first.
    for (const TreeItem& item : itemsOfTree(menu, MIIM_ID)) {
        values.push_back({item.info.wID, item.menu});
    }
    std::stable_sort(values.begin(), values.end(), lowerValue);
    const auto sameValue = [](const NamedValue& a, const NamedValue& b) { return a.value == b.value; };
    values.erase(std::unique(values.begin(), values.end(), sameValue), values.end());
    return values;
}

// The widest run of values that name no item that a range passed may hold. Windows tries every
// value of a range in turn (about 40 ns each under Wine): a gap this wide costs about 10 us.
constexpr UINT kWidestGapTried = 256;

// Only values that name an item can change anything, so the ranges passed hold only the values
// within first..last from the first to the last that name one, one range for each group of values
// that lie close together: Windows answers as for the whole range, where that one would end, or
// take seconds for far-apart identifiers. Windows changes only the items of the menu where it finds
// the first value of a range, so every later range starts at a value found in that menu. -1 can
// never end a range, so an item of that identifier is left out. A range that names no item becomes
// one value that names none, which fails as a missing item does; a reversed range tries nothing and
// is passed as it is.
std::vector<RadioRange> rangesToTry(const std::vector<NamedValue>& named, UINT first, UINT last) {
    if (first > last) {
        return {{first, last}};
    }
    const auto below = [](const NamedValue& named, UINT value) { return named.value < value; };
    const auto low = std::lower_bound(named.begin(), named.end(), first, below);
    const auto high = std::lower_bound(low, named.end(), std::min(last, UINT_MAX - 1) + 1, below);
    if (low == high) {
        UINT none = std::min(first, UINT_MAX - 1);
        while (std::binary_search(named.begin(), named.end(), NamedValue{none, nullptr}, lowerValue)) {
            --none;
        }
        return {{none, none}};
    }
    const HMENU firstFound = low->menu;
    std::vector<RadioRange> ranges;
    for (auto value = low; value != high; ++value) {
        if (!ranges.empty() && value->value - ranges.back().last <= kWidestGapTried) {
            ranges.back().last = value->value;
        } else if (value->menu == firstFound) {
            ranges.push_back({value->value, value->value});
        }
    }
    return ranges;
}

// Writes the item's members that `info` names; true when it worked (a failure is reported).
bool setItemInfo(RunData& rd, HMENU menu, const ItemAddress& at, MENUITEMINFOA& info) {
    return !reportIfFailed(rd, failureOfMenuCall(menu, ERROR_MENU_ITEM_NOT_FOUND, [&] {
                               return SetMenuItemInfoA(menu, at.item, at.fByPosition(), &info);
                           }));
}

// Set Enabled, Set Check and Set Highlight: read the state, work out the new one, and write it even when it is the
// same.
void setState(RunData& rd, ItemAt at, int32_t request, MenuTarget target, StateBits bits) {
    MENUITEMINFOA read = newItemInfo(MIIM_STATE);
    if (reportIfFailed(rd, failureOfMenuCall(target.menu, ERROR_MENU_ITEM_NOT_FOUND, [&] {
                           return GetMenuItemInfoA(target.menu, at.item, at.fByPosition(), &read);
                       }))) {
        return;
    }
    MENUITEMINFOA write = newItemInfo(MIIM_STATE);
    write.fState = newState(read.fState, bits, request);
    if (setItemInfo(rd, target.menu, at, write)) {
        redrawMenuBar(rd);
    }
}

}  // namespace

// Item -1 leaves the menu without a default item. A failure is reported and the menu bar redrawn
// all the same.
void setDefaultItem(RunData& rd, ItemAt at, MenuTarget target) {
    reportIfFailed(rd, failureOfMenuCall(target.menu, ERROR_MENU_ITEM_NOT_FOUND,
                                         [&] { return SetMenuDefaultItem(target.menu, at.item, at.fByPosition()); }));
    redrawMenuBar(rd);
}

// Only the text changes; the item's type, state, identifier and bitmaps stay.
void setText(RunData& rd, ItemAt at, const std::string& text, const std::string& accelerator, MenuTarget target) {
    std::string composed = withAccelerator(text, accelerator);
    MENUITEMINFOA info = newItemInfo(MIIM_STRING);
    info.dwTypeData = composed.data();
    if (setItemInfo(rd, target.menu, at, info)) {
        redrawMenuBar(rd);
    }
}

void setId(RunData& rd, ItemAt at, int32_t identifier, MenuTarget target) {
    MENUITEMINFOA info = newItemInfo(MIIM_ID);
    info.wID = magnitude(identifier);
    if (setItemInfo(rd, target.menu, at, info)) {
        redrawMenuBar(rd);
    }
}

void setEnabled(RunData& rd, ItemAt at, int32_t state, MenuTarget target) {
    setState(rd, at, state, target, kEnabledBits);
}

void setCheck(RunData& rd, ItemAt at, int32_t check, MenuTarget target) {
    setState(rd, at, check, target, kCheckedBits);
}

// One Position Method for the item and both ends of the group; Windows marks the item and clears
// the marks of the rest of the range.
void setRadioCheck(RunData& rd, RadioGroupItem radio, MenuTarget target) {
    const ItemAddress at = radio.at;
    const std::vector<RadioRange> ranges = rangesToTry(valuesNamingItems(target.menu, at.byPosition),
                                                       static_cast<UINT>(radio.first), static_cast<UINT>(radio.last));
    // Every range clears the marks of its items; only the one that holds the item marks it and
    // answers TRUE.
    const auto checkEachRange = [&] {
        bool marked = false;
        for (const RadioRange& range : ranges) {
            marked = CheckMenuRadioItem(target.menu, range.first, range.last, at.item, at.flag()) != FALSE || marked;
        }
        return marked;
    };
    if (reportIfFailed(rd, failureOfMenuCall(target.menu, ERROR_MENU_ITEM_NOT_FOUND, checkEachRange))) {
        return;
    }
    redrawMenuBar(rd);
}

void setHighlight(RunData& rd, ItemAt at, int32_t highlight, MenuTarget target) {
    setState(rd, at, highlight, target, kHighlightBits);
}

}  // namespace tarnwick
