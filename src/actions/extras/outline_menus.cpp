// A whole menu from one outline, the outline of a stored menu, and an outline's states put back
// into a stored menu. The whole outline is read before any Windows call, so a wrong one creates and
// changes nothing.
#include "actions/extras/outline_menus.h"

#include "actions/action_steps.h"
#include "actions/menus.h"
#include "contract/host_services.h"
#include "platform/extras/item_places.h"
#include "platform/win32.h"
#include "store/disposal.h"
#include "store/errors.h"
#include "store/extras/extras_object.h"
#include "store/extras/item_help.h"
#include "store/extras/item_traits.h"
#include "store/extras/outline.h"
#include "store/store.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tarnwick {
namespace {

constexpr int32_t kWrongOutline = ERROR_INVALID_DATA;  // 13
constexpr int32_t kMenuBarKind = 1;

UINT typeOf(const OutlineItem& item) {
    UINT type = item.separator ? MFT_SEPARATOR : MFT_STRING;
    type |= item.radio ? MFT_RADIOCHECK : 0;
    type |= item.lineBreak ? MFT_MENUBREAK : 0;
    return type;
}

UINT stateOf(const OutlineItem& item) {
    UINT state = item.checked ? MFS_CHECKED : 0;
    state |= item.disabled ? MFS_GRAYED : 0;
    state |= item.isDefault ? MFS_DEFAULT : 0;
    return state;
}

// Appends the items to the menu, each submenu made, inserted and then filled in the order of the
// lines, and registers the submenus in that order. The first failing call gives its code; what was
// inserted belongs to the menu, and a submenu that no item holds yet is destroyed here.
std::optional<int32_t> fillMenu(RunData& rd,
                                HMENU menu,
                                const std::vector<OutlineItem>& items,
                                std::vector<SubmenuEntry>& submenus) {
    UINT position = 0;
    uint32_t helpSlot = 0;  // the menu is new or emptied: its help slots are given from 1
    std::string shown;      // the structure's text is not const
    for (const OutlineItem& item : items) {
        assignWithAccelerator(shown, item.text, item.accelerator);
        const bool hasHelp = item.help && !item.help->empty();
        const uint32_t data = dataWithHelpSlot(packedTraits(item.traits), hasHelp ? ++helpSlot : 0);
        MENUITEMINFOA info = newItemInfo(MIIM_FTYPE | MIIM_STATE | MIIM_ID | (item.separator ? 0 : MIIM_STRING) |
                                         (data ? MIIM_DATA : 0));
        info.fType = typeOf(item);
        info.fState = stateOf(item);
        info.wID = item.identifier;
        info.dwTypeData = shown.data();
        info.dwItemData = data;
        if (item.opensSubmenu) {
            if (auto failure =
                    failureOfCall(ERROR_NOT_ENOUGH_MEMORY, [&] { return info.hSubMenu = CreatePopupMenu(); })) {
                return failure;
            }
            info.fMask |= MIIM_SUBMENU;
        }
        if (auto failure = failureOfMenuCall(menu, ERROR_MENU_ITEM_NOT_FOUND,
                                             [&] { return InsertMenuItemA(menu, position++, TRUE, &info); })) {
            if (info.hSubMenu) {
                dispose(rd, Disposal::FreshMenu, info.hSubMenu);
            }
            return failure;
        }
        if (hasHelp) {
            keepHelp(extrasOf(rd).helpTexts, menu, helpSlot, *item.help);
        }
        if (info.hSubMenu) {
            submenus.push_back(SubmenuEntry{item.submenuName, info.hSubMenu});
            if (auto failure = fillMenu(rd, info.hSubMenu, item.children, submenus)) {
                return failure;
            }
        }
    }
    return std::nullopt;
}

// The item's whole text, its accelerator included, read in two calls: its length, then the text.
std::string wholeText(HMENU menu, UINT position) {
    MENUITEMINFOA info = newItemInfo(MIIM_STRING);
    if (!GetMenuItemInfoA(menu, position, TRUE, &info) || info.cch == 0) {
        return std::string();
    }
    std::string text(info.cch + 1, '\0');
    info.dwTypeData = text.data();
    info.cch = static_cast<UINT>(text.size());
    if (!GetMenuItemInfoA(menu, position, TRUE, &info)) {
        return std::string();
    }
    text.resize(std::min<size_t>(info.cch, text.size() - 1));
    return text;
}

// An item as MenuOutline$ reads it: its kind, state, identifier and submenu, and its whole text in
// the same call when it fits the buffer (a text that fills it is read again whole).
struct ReadItem {
    MENUITEMINFOA info;
    std::string text;
};

std::optional<ReadItem> readItem(HMENU menu, int position) {
    std::array<char, 256> buffer;
    MENUITEMINFOA info = newItemInfo(MIIM_FTYPE | MIIM_STATE | MIIM_ID | MIIM_SUBMENU | MIIM_DATA | MIIM_STRING);
    info.dwTypeData = buffer.data();
    info.cch = static_cast<UINT>(buffer.size());
    if (!GetMenuItemInfoA(menu, static_cast<UINT>(position), TRUE, &info)) {
        return std::nullopt;
    }
    const bool whole = info.cch < buffer.size() - 1;
    std::string text = whole ? std::string(buffer.data(), info.cch) : wholeText(menu, static_cast<UINT>(position));
    info.dwTypeData = nullptr;
    return ReadItem{info, std::move(text)};
}

// The names of the stored menu's submenus by handle, for a walk that names every submenu it
// meets: the first entry of each handle, as findSubmenuByHandle finds it, in a sorted copy of the
// table rather than a search of the table for each.
class SubmenuNames {
  public:
    explicit SubmenuNames(const StoredMenu& stored) : stored_(stored) {
        for (size_t entry = 0; entry < stored.submenus.size(); ++entry) {
            byHandle_.emplace_back(stored.submenus[entry].menu, entry);
        }
        std::sort(byHandle_.begin(), byHandle_.end());
    }

    // The name of the submenu in the table, or the name a build would give it.
    std::string of(HMENU submenu, const std::string& text) const {
        const auto found = std::lower_bound(byHandle_.begin(), byHandle_.end(), std::pair<HMENU, size_t>(submenu, 0));
        if (found != byHandle_.end() && found->first == submenu) {
            return stored_.submenus[found->second].name;
        }
        return submenuNameFromText(text);
    }

  private:
    const StoredMenu& stored_;
    std::vector<std::pair<HMENU, size_t>> byHandle_;
};

bool writtenDefault(const std::vector<OutlineItem>& items, UINT identifier) {
    for (const OutlineItem& item : items) {
        if (item.isDefault && item.identifier == identifier) {
            return true;
        }
    }
    return false;
}

std::vector<OutlineItem> itemsOf(const SubmenuNames& names, const HelpTexts& help, HMENU menu, size_t level) {
    std::vector<OutlineItem> items;
    const int count = GetMenuItemCount(menu);
    for (int position = 0; position < count; ++position) {
        const std::optional<ReadItem> read = readItem(menu, position);
        if (!read) {
            continue;
        }
        const MENUITEMINFOA& info = read->info;
        OutlineItem item;
        item.separator = (info.fType & MFT_SEPARATOR) != 0;
        if (!item.separator) {
            const size_t tab = read->text.find('\t');
            item.text = read->text.substr(0, tab);
            item.accelerator = tab == std::string::npos ? std::string() : read->text.substr(tab + 1);
        }
        // An item that AppendMenuA gave a submenu has the submenu's handle for its identifier.
        const bool handleForId =
            info.hSubMenu && info.wID == static_cast<UINT>(reinterpret_cast<UINT_PTR>(info.hSubMenu));
        item.identifier = handleForId ? 0 : info.wID;
        item.radio = (info.fType & MFT_RADIOCHECK) != 0;
        item.lineBreak = (info.fType & (MFT_MENUBREAK | MFT_MENUBARBREAK)) != 0;
        item.checked = (info.fState & MFS_CHECKED) != 0;
        item.disabled = (info.fState & MFS_GRAYED) != 0;
        item.traits = traitsOfData(info.dwItemData).value_or(ItemTraits{});  // an application's own data: none
        if (const std::string_view text = helpOfItem(help, menu, info.dwItemData); !text.empty()) {
            item.help = std::string(text);
        }
        // Wine's SetMenuDefaultItem marks every item of the identifier: one default to Windows, written once.
        item.isDefault = (info.fState & MFS_DEFAULT) && !writtenDefault(items, item.identifier);
        if (info.hSubMenu && level + 1 < kMostOutlineLevels) {
            item.opensSubmenu = true;
            item.submenuName = names.of(info.hSubMenu, item.text);
            item.children = itemsOf(names, help, info.hSubMenu, level + 1);
        }
        items.push_back(std::move(item));
    }
    return items;
}

// The identifiers the items give, at every depth.
void collectIdentifiers(const std::vector<OutlineItem>& items, bool defaultsOnly, std::vector<UINT>& identifiers) {
    for (const OutlineItem& item : items) {
        if (item.identifier != 0 && (item.isDefault || !defaultsOnly)) {
            identifiers.push_back(item.identifier);
        }
        collectIdentifiers(item.children, defaultsOnly, identifiers);
    }
}

std::vector<UINT> identifiersOf(const std::vector<OutlineItem>& items, bool defaultsOnly) {
    std::vector<UINT> identifiers;
    collectIdentifiers(items, defaultsOnly, identifiers);
    return identifiers;
}

// The menu that holds the item of that identifier, as a search by identifier finds it, or null.
HMENU menuHolding(const ItemPlaces& places, UINT identifier) {
    const std::optional<ItemPlace> place = places.find(identifier);
    return place ? place->menu : nullptr;
}

// What the states are written with: where the items are, with the types and states the walk read.
// What the walk read holds for an item until the apply writes it (an identifier that the outline
// gives twice) or moves the default item of its menu (SetMenuDefaultItem changes the marks of the
// other items there); such an item is read again.
struct StateWrites {
    const ItemPlaces& places;
    std::vector<UINT> repeated;        // the identifiers the outline gives more than once, sorted
    std::vector<HMENU> defaultsMoved;  // the menus whose default item the apply set or cleared
    std::string shown;                 // the buffer of the texts written, which serves item after item
    HelpTexts& help;                   // the object's help texts, for the items the outline gives help
};

std::vector<UINT> repeatedIdentifiers(std::vector<UINT> identifiers) {
    std::sort(identifiers.begin(), identifiers.end());
    std::vector<UINT> repeated;
    for (size_t at = 1; at < identifiers.size(); ++at) {
        if (identifiers[at] == identifiers[at - 1] && (repeated.empty() || repeated.back() != identifiers[at])) {
            repeated.push_back(identifiers[at]);
        }
    }
    return repeated;
}

// The item's type and state as they are now.
std::optional<std::pair<UINT, UINT>> typeAndState(const StateWrites& writes, UINT identifier, const ItemPlace& place) {
    const bool changed =
        std::binary_search(writes.repeated.begin(), writes.repeated.end(), identifier) ||
        std::find(writes.defaultsMoved.begin(), writes.defaultsMoved.end(), place.menu) != writes.defaultsMoved.end();
    if (!changed) {
        return std::pair(place.type, place.state);
    }
    const auto read =
        itemInfo(place.menu, ItemAddress::atPosition(static_cast<int>(place.position)), MIIM_FTYPE | MIIM_STATE);
    return read ? std::optional(std::pair(read->fType, read->fState)) : std::nullopt;
}

// A menu has one default item: SetMenuItemInfoA leaves the others' MFS_DEFAULT as it is, so the
// default is set, or cleared from the item that was it, in the menu that holds the item.
std::optional<int32_t> applyDefault(StateWrites& writes, HMENU holder, const OutlineItem& item, bool wasDefault) {
    if (!item.isDefault && !wasDefault) {
        return std::nullopt;
    }
    if (std::find(writes.defaultsMoved.begin(), writes.defaultsMoved.end(), holder) == writes.defaultsMoved.end()) {
        writes.defaultsMoved.push_back(holder);
    }
    const UINT chosen = item.isDefault ? item.identifier : static_cast<UINT>(-1);  // -1: no default
    return failureOfMenuCall(holder, ERROR_MENU_ITEM_NOT_FOUND,
                             [&] { return SetMenuDefaultItem(holder, chosen, FALSE); });
}

// The help the outline gives the item, kept under a slot of its menu that its data, written with its
// states, holds; "" takes its help away. The help of an item whose data is the application's stays
// as it is (none). 8 when the menu's 127 slots are held.
std::optional<int32_t> applyHelp(HelpTexts& texts,
                                 const ItemPlace& place,
                                 const std::string& help,
                                 MENUITEMINFOA& info) {
    const auto read = itemInfo(place.menu, ItemAddress::atPosition(static_cast<int>(place.position)), MIIM_DATA);
    if (!read || !traitsOfData(read->dwItemData)) {
        return std::nullopt;
    }
    const auto data = static_cast<uint32_t>(read->dwItemData);
    uint32_t slot = helpSlotOfData(data);
    if (help.empty()) {
        if (slot != 0) {
            forgetHelp(texts, place.menu, slot);
        }
        slot = 0;
    } else if (slot == 0) {
        const std::optional<uint32_t> free = freeHelpSlot(texts, place.menu);
        if (!free) {
            return ERROR_NOT_ENOUGH_MEMORY;
        }
        slot = *free;
    }
    if (slot != 0) {
        keepHelp(texts, place.menu, slot, help);
    }
    info.fMask |= MIIM_DATA;
    info.dwItemData = dataWithHelpSlot(data, slot);
    return std::nullopt;
}

// Sets the states the outline gives to the item of that identifier, in the menu or a submenu of it,
// where a search by identifier finds it; its structure (separator, break, submenu) stays. Nothing
// when the menu has no such item.
std::optional<int32_t> applyItemState(HMENU menu, StateWrites& writes, const OutlineItem& item) {
    const std::optional<ItemPlace> place = writes.places.find(item.identifier);
    if (!place) {
        return std::nullopt;
    }
    const std::optional<std::pair<UINT, UINT>> read = typeAndState(writes, item.identifier, *place);
    if (!read) {
        return std::nullopt;
    }
    const auto [type, state] = *read;
    // A separator has no text, in the menu or in the outline.
    const bool separator = (type & MFT_SEPARATOR) != 0 || item.separator;
    assignWithAccelerator(writes.shown, item.text, item.accelerator);
    MENUITEMINFOA info = newItemInfo(MIIM_FTYPE | MIIM_STATE | (separator ? 0 : MIIM_STRING));
    info.fType = (type & ~static_cast<UINT>(MFT_RADIOCHECK)) | (item.radio ? MFT_RADIOCHECK : 0);
    info.fState = (state & MFS_HILITE) | stateOf(item);
    info.dwTypeData = writes.shown.data();
    if (item.help && !separator) {
        if (auto failure = applyHelp(writes.help, *place, *item.help, info)) {
            return failure;
        }
    }
    if (auto failure = failureOfMenuCall(menu, ERROR_MENU_ITEM_NOT_FOUND,
                                         [&] { return SetMenuItemInfoA(place->menu, place->position, TRUE, &info); })) {
        return failure;
    }
    return applyDefault(writes, place->menu, item, (state & MFS_DEFAULT) != 0);
}

struct DefaultItem {
    HMENU holder;
    UINT identifier;
};

// Windows keeps one default item in a menu: the second of two items written default that the stored
// menu holds in one of its menus, wherever the outline's lines put them, or null.
const OutlineItem* secondDefaultInOneMenu(const ItemPlaces& places,
                                          const std::vector<OutlineItem>& items,
                                          std::vector<DefaultItem>& defaults) {
    for (const OutlineItem& item : items) {
        const HMENU holder = item.isDefault && item.identifier != 0 ? menuHolding(places, item.identifier) : nullptr;
        if (holder) {
            for (const DefaultItem& earlier : defaults) {
                if (earlier.holder == holder && earlier.identifier != item.identifier) {
                    return &item;
                }
            }
            defaults.push_back(DefaultItem{holder, item.identifier});
        }
        if (const OutlineItem* second = secondDefaultInOneMenu(places, item.children, defaults)) {
            return second;
        }
    }
    return nullptr;
}

std::optional<int32_t> applyStates(HMENU menu, StateWrites& writes, const std::vector<OutlineItem>& items) {
    for (const OutlineItem& item : items) {
        if (item.identifier != 0) {
            if (auto failure = applyItemState(menu, writes, item)) {
                return failure;
            }
        }
        if (auto failure = applyStates(menu, writes, item.children)) {
            return failure;
        }
    }
    return std::nullopt;
}

// Reads the outline, for a build (no menu yet) or to apply to the menu, whose menus judge the
// defaults then; a wrong one is reported with 13 and described for OutlineError$().
std::optional<std::vector<OutlineItem>> readOrReport(RunData& rd, const std::string& outline, HMENU appliedTo) {
    OutlineReading reading = readOutline(outline, appliedTo ? OutlineRules::ItemsOnly : OutlineRules::WholeMenu);
    // Only two items written default can be a second default: the menus are walked for them alone.
    std::vector<UINT> defaultIdentifiers = appliedTo ? identifiersOf(reading.items, true) : std::vector<UINT>();
    if (!reading.problem && defaultIdentifiers.size() > 1) {
        const ItemPlaces places(appliedTo, std::move(defaultIdentifiers));
        std::vector<DefaultItem> defaults;
        if (const OutlineItem* second = secondDefaultInOneMenu(places, reading.items, defaults)) {
            reading.problem = OutlineProblem{second->defaultAt, std::string(kSecondDefaultItem)};
        }
    }
    if (reading.problem) {
        extrasOf(rd).outlineError = reading.problem->text();
        reportError(rd, kWrongOutline);
        return std::nullopt;
    }
    return std::move(reading.items);
}

// Whether a submenu of the stored menu that has one of the outline's submenu names stays after the
// fill: one that is not below the filled menu (the filled submenu's own entry included), which a
// lookup by that name would find first. The menus below are walked only for such a name.
class KeptSubmenus {
  public:
    KeptSubmenus(const StoredMenu& stored, HMENU filled) : stored_(stored), filled_(filled) {}

    // The first item of the outline that names such a submenu, or null.
    const OutlineItem* firstNamingOne(const std::vector<OutlineItem>& items) {
        for (const OutlineItem& item : items) {
            if (item.opensSubmenu && !item.submenuName.empty() && keepsOneNamed(item.submenuName)) {
                return &item;
            }
            if (const OutlineItem* below = firstNamingOne(item.children)) {
                return below;
            }
        }
        return nullptr;
    }

  private:
    bool keepsOneNamed(const std::string& name) {
        for (const SubmenuEntry& entry : stored_.submenus) {
            if (entry.name == name && !goes(entry.menu)) {
                return true;
            }
        }
        return false;
    }

    bool goes(HMENU menu) {
        if (!walked_) {
            const ThreadErrorKeeper keeper;  // reads of the object's own
            going_ = menusOfTree(filled_);
            going_.erase(going_.begin());  // the filled menu stays
            walked_ = true;
        }
        return std::find(going_.begin(), going_.end(), menu) != going_.end();
    }

    const StoredMenu& stored_;
    HMENU filled_;
    bool walked_ = false;
    std::vector<HMENU> going_;  // the menus below the filled one, which its old items take away
};

// The entries of the submenus that went leave the table, and those of the new ones come after the
// others, in the order of their lines.
void registerFilledSubmenus(StoredMenu& stored, const std::vector<SubmenuEntry>& submenus) {
    purgeSubmenus(stored);
    for (const SubmenuEntry& entry : submenus) {
        addSubmenuEntry(stored, entry.name, entry.menu);
    }
}

// The old items go first, from the last, as Delete Item makes them go (a submenu on the screen waits
// for its menu loop); then the new ones are appended, so that neither step moves an item that stays:
// Wine copies every item behind a deleted one, one at a time. The first failure gives its code and
// ends the fill, what it did staying.
std::optional<int32_t> replaceItems(RunData& rd,
                                    HMENU menu,
                                    const std::vector<OutlineItem>& items,
                                    std::vector<SubmenuEntry>& submenus) {
    for (int position = GetMenuItemCount(menu) - 1; position >= 0; --position) {
        if (auto failure = dispose(rd, Disposal::Item, menu, ItemAddress::atPosition(position))) {
            return failure;
        }
    }
    forgetHelpOfMenu(extrasOf(rd).helpTexts, menu);  // its items are gone, and the new ones take slots from 1
    return fillMenu(rd, menu, items, submenus);
}

}  // namespace

void buildMenuFromOutline(RunData& rd, const std::string& name, int32_t kind, const std::string& outline) {
    extrasOf(rd).outlineError.clear();
    if (!nameIsFreeOrReport(rd, name)) {
        return;
    }
    const std::optional<std::vector<OutlineItem>> items = readOrReport(rd, outline, nullptr);
    if (!items) {
        return;
    }
    const bool isPopup = kind != kMenuBarKind;
    const HMENU menu = createMenuOrReport(rd, isPopup);
    if (!menu) {
        return;
    }
    std::vector<SubmenuEntry> submenus;
    std::optional<int32_t> failure;
    try {
        failure = fillMenu(rd, menu, *items, submenus);
        if (!failure) {
            storeCreatedMenu(rd, name, menu, isPopup, std::move(submenus));
        }
    } catch (...) {
        dispose(rd, Disposal::FreshMenu, menu);  // out of memory: nothing is stored
        throw;
    }
    if (failure) {
        dispose(rd, Disposal::FreshMenu, menu);  // with every submenu inserted into it
        reportError(rd, *failure);
        return;
    }
    redrawMenuBar(rd);
}

void applyMenuState(RunData& rd, const std::string& menuName, const std::string& outline) {
    extrasOf(rd).outlineError.clear();
    const StoredMenu* stored = findStoredMenu(rd, menuName);
    if (!stored) {
        reportError(rd, kMenuNotFound);
        return;
    }
    const HMENU menu = stored->menu;  // the reports below may run events that change the store
    const std::optional<std::vector<OutlineItem>> items = readOrReport(rd, outline, menu);
    if (!items) {
        return;
    }
    // A handle destroyed behind the store's back fails every read, which would pass for items the
    // menu lacks (Wine's GetMenuItemInfoA leaves 1456 there): reported as Set Text reports it.
    if (!stillAMenu(menu)) {
        reportError(rd, ERROR_INVALID_MENU_HANDLE);
        return;
    }
    std::vector<UINT> identifiers = identifiersOf(*items, false);
    std::vector<UINT> repeated = repeatedIdentifiers(identifiers);
    const ItemPlaces places(menu, std::move(identifiers));
    StateWrites writes{places, std::move(repeated), {}, {}, extrasOf(rd).helpTexts};
    if (reportIfFailed(rd, applyStates(menu, writes, *items))) {
        return;
    }
    redrawMenuBar(rd);
}

void fillMenuFromOutline(RunData& rd,
                         const std::string& menuName,
                         const std::string& submenuName,
                         const std::string& outline) {
    extrasOf(rd).outlineError.clear();
    const std::optional<MenuTarget> target = resolveMenu(rd, menuName.c_str(), submenuName.c_str());
    if (!target) {
        reportError(rd, kMenuNotFound);
        return;
    }
    const std::optional<std::vector<OutlineItem>> items = readOrReport(rd, outline, nullptr);
    if (!items) {
        return;
    }
    // No event has run since the lookup, and none runs until the report at the end.
    StoredMenu& stored = *target->stored;
    const HMENU menu = target->menu;
    purgeSubmenus(stored);
    if (const OutlineItem* named = KeptSubmenus(stored, menu).firstNamingOne(*items)) {
        extrasOf(rd).outlineError =
            OutlineProblem{named->submenuAt, "the menu has a submenu named \"" + named->submenuName + "\" already"}
                .text();
        reportError(rd, kWrongOutline);
        return;
    }
    std::vector<SubmenuEntry> submenus;
    std::optional<int32_t> failure;
    try {
        failure = replaceItems(rd, menu, *items, submenus);
    } catch (...) {
        registerFilledSubmenus(stored, submenus);  // out of memory: what was filled stays reachable
        throw;
    }
    registerFilledSubmenus(stored, submenus);
    if (reportIfFailed(rd, failure)) {
        return;
    }
    redrawMenuBar(rd);
}

const char* menuOutline(RunData& rd, MenuTarget target) {
    return copyToStringBuffer(
        rd, writeOutline(itemsOf(SubmenuNames(*target.stored), extrasOf(rd).helpTexts, target.menu, 0)));
}

const char* outlineError(RunData& rd) {
    return extrasOf(rd).outlineError.c_str();
}

}  // namespace tarnwick
