// A whole menu from one outline, the outline of a stored menu, and an outline's states put back
// into a stored menu. The whole outline is read before any Windows call, so a wrong one creates and
// changes nothing.
#include "actions/extras/outline_menus.h"

#include "actions/action_steps.h"
#include "actions/menus.h"
#include "contract/host_services.h"
#include "platform/win32.h"
#include "store/disposal.h"
#include "store/errors.h"
#include "store/extras/extras_object.h"
#include "store/extras/outline.h"
#include "store/store.h"

#include <algorithm>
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
    std::string shown;  // the structure's text is not const
    for (const OutlineItem& item : items) {
        assignWithAccelerator(shown, item.text, item.accelerator);
        MENUITEMINFOA info = newItemInfo(MIIM_FTYPE | MIIM_STATE | MIIM_ID | (item.separator ? 0 : MIIM_STRING) |
                                         (item.traits.any() ? MIIM_DATA : 0));
        info.fType = typeOf(item);
        info.fState = stateOf(item);
        info.wID = item.identifier;
        info.dwTypeData = shown.data();
        info.dwItemData = packedTraits(item.traits);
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
        if (info.hSubMenu) {
            submenus.push_back(SubmenuEntry{item.submenuName, info.hSubMenu});
            if (auto failure = fillMenu(rd, info.hSubMenu, item.children, submenus)) {
                return failure;
            }
        }
    }
    return std::nullopt;
}

// The item's whole text, its accelerator included.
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

// The name of the submenu in the stored menu's table, or the name a build would give it.
std::string submenuNameOf(const StoredMenu& stored, HMENU submenu, const std::string& text) {
    if (const SubmenuEntry* entry = findSubmenuByHandle(stored, submenu)) {
        return entry->name;
    }
    return submenuNameFromText(text);
}

bool writtenDefault(const std::vector<OutlineItem>& items, UINT identifier) {
    for (const OutlineItem& item : items) {
        if (item.isDefault && item.identifier == identifier) {
            return true;
        }
    }
    return false;
}

std::vector<OutlineItem> itemsOf(const StoredMenu& stored, HMENU menu, size_t level) {
    std::vector<OutlineItem> items;
    const int count = GetMenuItemCount(menu);
    for (int position = 0; position < count; ++position) {
        const auto read = itemInfo(menu, ItemAddress::atPosition(position),
                                   MIIM_FTYPE | MIIM_STATE | MIIM_ID | MIIM_SUBMENU | MIIM_DATA);
        if (!read) {
            continue;
        }
        OutlineItem item;
        item.separator = (read->fType & MFT_SEPARATOR) != 0;
        if (!item.separator) {
            const std::string text = wholeText(menu, static_cast<UINT>(position));
            const size_t tab = text.find('\t');
            item.text = text.substr(0, tab);
            item.accelerator = tab == std::string::npos ? std::string() : text.substr(tab + 1);
        }
        // An item that AppendMenuA gave a submenu has the submenu's handle for its identifier.
        const bool handleForId =
            read->hSubMenu && read->wID == static_cast<UINT>(reinterpret_cast<UINT_PTR>(read->hSubMenu));
        item.identifier = handleForId ? 0 : read->wID;
        item.radio = (read->fType & MFT_RADIOCHECK) != 0;
        item.lineBreak = (read->fType & (MFT_MENUBREAK | MFT_MENUBARBREAK)) != 0;
        item.checked = (read->fState & MFS_CHECKED) != 0;
        item.disabled = (read->fState & MFS_GRAYED) != 0;
        item.traits = traitsOfData(read->dwItemData).value_or(ItemTraits{});  // an application's own data: none
        // Wine's SetMenuDefaultItem marks every item of the identifier: one default to Windows, written once.
        item.isDefault = (read->fState & MFS_DEFAULT) && !writtenDefault(items, item.identifier);
        if (read->hSubMenu && level + 1 < kMostOutlineLevels) {
            item.opensSubmenu = true;
            item.submenuName = submenuNameOf(stored, read->hSubMenu, item.text);
            item.children = itemsOf(stored, read->hSubMenu, level + 1);
        }
        items.push_back(std::move(item));
    }
    return items;
}

// The menu that holds the item of that identifier, found as Windows finds an item by identifier:
// an item that opens no submenu wins, at any depth, in the order of the items; an item that opens
// one counts only when nothing below it has the identifier.
HMENU menuHolding(HMENU menu, UINT identifier) {
    HMENU fallback = nullptr;
    const int count = GetMenuItemCount(menu);
    for (int position = 0; position < count; ++position) {
        const auto read = itemInfo(menu, ItemAddress::atPosition(position), MIIM_ID | MIIM_SUBMENU);
        if (!read || !read->hSubMenu) {
            if (read && read->wID == identifier) {
                return menu;
            }
            continue;
        }
        if (const HMENU below = menuHolding(read->hSubMenu, identifier)) {
            return below;
        }
        if (read->wID == identifier && !fallback) {
            fallback = menu;
        }
    }
    return fallback;
}

// A menu has one default item: SetMenuItemInfoA leaves the others' MFS_DEFAULT as it is, so the
// default is set, or cleared from the item that was it, in the menu that holds the item.
std::optional<int32_t> applyDefault(HMENU menu, const OutlineItem& item, bool wasDefault) {
    if (!item.isDefault && !wasDefault) {
        return std::nullopt;
    }
    const HMENU holder = menuHolding(menu, item.identifier);
    const UINT chosen = item.isDefault ? item.identifier : static_cast<UINT>(-1);  // -1: no default
    return failureOfMenuCall(holder, ERROR_MENU_ITEM_NOT_FOUND,
                             [&] { return SetMenuDefaultItem(holder, chosen, FALSE); });
}

// Sets the states the outline gives to the item of that identifier, in the menu or a submenu of it;
// its structure (separator, break, submenu) stays. Nothing when the menu has no such item.
std::optional<int32_t> applyItemState(HMENU menu, const OutlineItem& item) {
    const auto read = itemInfo(menu, ItemAddress{item.identifier, false}, MIIM_FTYPE | MIIM_STATE);
    if (!read) {
        return std::nullopt;
    }
    // A separator has no text, in the menu or in the outline.
    const bool separator = (read->fType & MFT_SEPARATOR) != 0 || item.separator;
    std::string shown = withAccelerator(item.text, item.accelerator);
    MENUITEMINFOA info = newItemInfo(MIIM_FTYPE | MIIM_STATE | (separator ? 0 : MIIM_STRING));
    info.fType = (read->fType & ~static_cast<UINT>(MFT_RADIOCHECK)) | (item.radio ? MFT_RADIOCHECK : 0);
    info.fState = (read->fState & MFS_HILITE) | stateOf(item);
    info.dwTypeData = shown.data();
    if (auto failure = failureOfMenuCall(menu, ERROR_MENU_ITEM_NOT_FOUND,
                                         [&] { return SetMenuItemInfoA(menu, item.identifier, FALSE, &info); })) {
        return failure;
    }
    return applyDefault(menu, item, (read->fState & MFS_DEFAULT) != 0);
}

struct DefaultItem {
    HMENU holder;
    UINT identifier;
};

// Windows keeps one default item in a menu: the second of two items written default that the stored
// menu holds in one of its menus, wherever the outline's lines put them, or null.
const OutlineItem* secondDefaultInOneMenu(HMENU menu,
                                          const std::vector<OutlineItem>& items,
                                          std::vector<DefaultItem>& defaults) {
    for (const OutlineItem& item : items) {
        const HMENU holder = item.isDefault && item.identifier != 0 ? menuHolding(menu, item.identifier) : nullptr;
        if (holder) {
            for (const DefaultItem& earlier : defaults) {
                if (earlier.holder == holder && earlier.identifier != item.identifier) {
                    return &item;
                }
            }
            defaults.push_back(DefaultItem{holder, item.identifier});
        }
        if (const OutlineItem* second = secondDefaultInOneMenu(menu, item.children, defaults)) {
            return second;
        }
    }
    return nullptr;
}

std::optional<int32_t> applyStates(HMENU menu, const std::vector<OutlineItem>& items) {
    for (const OutlineItem& item : items) {
        if (item.identifier != 0) {
            if (auto failure = applyItemState(menu, item)) {
                return failure;
            }
        }
        if (auto failure = applyStates(menu, item.children)) {
            return failure;
        }
    }
    return std::nullopt;
}

// Reads the outline, for a build (no menu yet) or to apply to the menu, whose menus judge the
// defaults then; a wrong one is reported with 13 and described for OutlineError$().
std::optional<std::vector<OutlineItem>> readOrReport(RunData& rd, const std::string& outline, HMENU appliedTo) {
    OutlineReading reading = readOutline(outline, appliedTo ? OutlineRules::ItemsOnly : OutlineRules::WholeMenu);
    std::vector<DefaultItem> defaults;
    if (!reading.problem && appliedTo) {
        if (const OutlineItem* second = secondDefaultInOneMenu(appliedTo, reading.items, defaults)) {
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
    if (reportIfFailed(rd, applyStates(menu, *items))) {
        return;
    }
    redrawMenuBar(rd);
}

void fillMenuFromOutline(RunData& rd,
                         const std::string& menuName,
                         const std::string& submenuName,
                         const std::string& outline) {
    extrasOf(rd).outlineError.clear();
    const std::optional<MenuTarget> target = resolveMenu(rd, menuName, submenuName);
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
    return copyToStringBuffer(rd, writeOutline(itemsOf(*target.stored, target.menu, 0)));
}

const char* outlineError(RunData& rd) {
    return extrasOf(rd).outlineError.c_str();
}

}  // namespace tarnwick
