#include "events/extras/shortcut_choice.h"

#include "contract/host_services.h"
#include "events/extras/menu_opening.h"
#include "events/extras/self_items.h"
#include "platform/win32.h"
#include "store/extras/extras_object.h"
#include "store/extras/shortcut_menus.h"
#include "store/process.h"
#include "store/store.h"

#include <algorithm>
#include <array>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace tarnwick {
namespace {

// The shortcut the item's accelerator text names: the text after the first TAB, as Windows shows
// it in the accelerator column.
std::optional<Shortcut> shortcutOfItem(HMENU menu, int position) {
    std::array<char, 1024> buffer;
    const std::string_view text = menuText(menu, ItemAddress::atPosition(position), buffer);
    const size_t tab = text.find('\t');
    if (tab == std::string_view::npos) {
        return std::nullopt;
    }
    return readShortcut(text.substr(tab + 1));
}

// Notes every item of the menu and of its submenus whose text names a key, in item order, submenus
// where they stand. What a user can choose is judged when a key comes, so disabled items and the
// items below them are noted too.
void indexMenu(ShortcutIndex& index, HMENU menu, int opener, uint32_t menuIndex) {
    const int count = GetMenuItemCount(menu);
    for (int position = 0; position < count; ++position) {
        const auto info = itemInfo(menu, ItemAddress::atPosition(position), MIIM_SUBMENU | MIIM_ID);
        if (!info) {
            continue;
        }
        if (info->hSubMenu) {
            index.openers.push_back(IndexedOpener{menu, position, opener});
            indexMenu(index, info->hSubMenu, static_cast<int>(index.openers.size()) - 1, menuIndex);
        } else if (const std::optional<Shortcut> shortcut = shortcutOfItem(menu, position)) {
            for (const KeyChord chord : {shortcut->chord, shortcut->keypadChord}) {
                if (chord.key != 0 && chord.key < kKeyCodes) {
                    index.shortcuts.push_back(IndexedShortcut{chord, menu, position, info->wID, opener, menuIndex});
                }
            }
        }
    }
}

// A counting sort by key code, which keeps each key's entries in the search order.
void groupByKey(ShortcutIndex& index) {
    index.keyStart.fill(0);
    for (const IndexedShortcut& shortcut : index.shortcuts) {
        ++index.keyStart[shortcut.chord.key + 1];
    }
    for (size_t key = 1; key < index.keyStart.size(); ++key) {
        index.keyStart[key] += index.keyStart[key - 1];
    }
    std::array<uint32_t, kKeyCodes> next{};
    std::copy_n(index.keyStart.begin(), kKeyCodes, next.begin());
    index.byKey.resize(index.shortcuts.size());
    for (uint32_t place = 0; place < index.shortcuts.size(); ++place) {
        index.byKey[next[index.shortcuts[place].chord.key]++] = place;
    }
}

void readIndex(RunData& rd, ShortcutIndex& index) {
    index.shortcuts.clear();
    index.openers.clear();
    index.menus.clear();
    forgetRemovedMenus(rd);
    index.anyMenuEnabled = !extrasOf(rd).shortcutSerials.empty();
    for (const StoredMenu& stored : *rd.storedMenus) {
        if (shortcutsEnabled(rd, stored.serial)) {
            index.menus.push_back(IndexedMenu{stored.menu, stored.isPopup});
            indexMenu(index, stored.menu, -1, static_cast<uint32_t>(index.menus.size() - 1));
        }
    }
    groupByKey(index);
    index.read = true;
    index.readAtChange = menuChangeCount();
}

// A popup's choices come as WM_MENUCOMMAND only when it notifies by position: the window menu taken
// into the store gives window commands instead, which a shortcut does not make.
bool notifiesByPosition(HMENU menu) {
    const std::optional<MENUINFO> info = menuInfo(menu, MIM_STYLE);
    return info && (info->dwStyle & MNS_NOTIFYBYPOS);
}

// Only a menu the user could be choosing from: a popup, or the menu bar the window shows.
bool canChoose(const RunData& rd, const IndexedMenu& stored) {
    return stored.isPopup ? notifiesByPosition(stored.menu) : GetMenu(mainWindow(rd)) == stored.menu;
}

enum class Judged : uint8_t {
    Choosable,
    NotNow,  // the item is where the index has it, but a user cannot choose it now
    Moved,   // the item, or an item that opens a menu above it, is not what the index read
};

// A user can choose neither a disabled item nor anything below a disabled item that opens a
// submenu; separators, bitmaps and items that open a submenu are no choice. States set as a menu
// opens are left out of the judgement that picks the item whose menus a shortcut opens first.
enum class States : uint8_t { Count, AsTheMenusOpen };

Judged judgeOpeners(const ShortcutIndex& index, const IndexedShortcut& shortcut, States states) {
    HMENU below = shortcut.menu;
    for (int at = shortcut.opener; at >= 0; at = index.openers[static_cast<size_t>(at)].parent) {
        const IndexedOpener& opener = index.openers[static_cast<size_t>(at)];
        const auto info = itemInfo(opener.menu, ItemAddress::atPosition(opener.position), MIIM_STATE | MIIM_SUBMENU);
        if (!info || info->hSubMenu != below) {
            return Judged::Moved;
        }
        if (states == States::Count && (info->fState & (MFS_DISABLED | MFS_GRAYED))) {
            return Judged::NotNow;
        }
        below = opener.menu;
    }
    return Judged::Choosable;
}

Judged judge(const RunData& rd,
             const ShortcutIndex& index,
             const IndexedShortcut& shortcut,
             KeyChord pressed,
             States states = States::Count) {
    const auto info = itemInfo(shortcut.menu, ItemAddress::atPosition(shortcut.position),
                               MIIM_FTYPE | MIIM_STATE | MIIM_SUBMENU | MIIM_ID);
    if (!info || info->wID != shortcut.id || info->hSubMenu) {
        return Judged::Moved;
    }
    const std::optional<Shortcut> named = shortcutOfItem(shortcut.menu, shortcut.position);
    if (!named || !named->matches(pressed)) {
        return Judged::Moved;
    }
    const bool disabled = states == States::Count && (info->fState & (MFS_DISABLED | MFS_GRAYED));
    if (disabled || (info->fType & (MFT_SEPARATOR | MFT_BITMAP | MFT_OWNERDRAW))) {
        return Judged::NotNow;
    }
    const Judged openers = judgeOpeners(index, shortcut, states);
    if (openers != Judged::Choosable) {
        return openers;
    }
    return canChoose(rd, index.menus[shortcut.menuIndex]) ? Judged::Choosable : Judged::NotNow;
}

// True when the choice is on its way: a key whose choice could not be posted goes on to the window.
bool postChoice(const RunData& rd, const ShortcutIndex& index, const IndexedShortcut& shortcut) {
    if (index.menus[shortcut.menuIndex].isPopup) {
        return PostMessageA(mainWindow(rd), WM_MENUCOMMAND, static_cast<WPARAM>(shortcut.position),
                            reinterpret_cast<LPARAM>(shortcut.menu));
    }
    return PostMessageA(mainWindow(rd), WM_COMMAND, MAKEWPARAM(shortcut.id, 0), 0);
}

// The entries of the key, in the search order.
std::span<const uint32_t> entriesOfKey(const ShortcutIndex& index, UINT key) {
    if (key >= kKeyCodes) {
        return {};
    }
    return std::span(index.byKey).subspan(index.keyStart[key], index.keyStart[key + 1] - index.keyStart[key]);
}

}  // namespace

const ShortcutIndex& currentShortcutIndex(RunData& rd) {
    ShortcutIndex& index = extrasOf(rd).shortcutIndex;
    if (!index.read || index.readAtChange != menuChangeCount()) {
        readIndex(rd, index);
    }
    return index;
}

bool indexNamesKey(const ShortcutIndex& index, UINT key) {
    return !entriesOfKey(index, key).empty();
}

bool indexNames(const ShortcutIndex& index, KeyChord pressed) {
    const std::span<const uint32_t> entries = entriesOfKey(index, pressed.key);
    return std::any_of(entries.begin(), entries.end(),
                       [&](uint32_t place) { return index.shortcuts[place].chord == pressed; });
}

namespace {

// A shortcut's item, whatever its position: its stored menu's menu, the menu that holds it, its
// identifier.
struct ShortcutItem {
    HMENU storedMenu;
    HMENU menu;
    UINT id;

    bool operator==(const ShortcutItem&) const = default;
};

ShortcutItem itemOf(const ShortcutIndex& index, const IndexedShortcut& shortcut) {
    return ShortcutItem{index.menus[shortcut.menuIndex].menu, shortcut.menu, shortcut.id};
}

// The menus a shortcut opens, from the top: the stored menu's own, then each submenu with the item
// that opens it, down to the menu that holds the shortcut's item.
struct OpeningWay {
    HMENU storedMenu;
    bool isPopup;
    std::vector<IndexedOpener> openers;  // `parent` unused: each opens the menu of the next one
    HMENU itemMenu;
};

OpeningWay wayTo(const ShortcutIndex& index, const IndexedShortcut& shortcut) {
    const IndexedMenu& stored = index.menus[shortcut.menuIndex];
    OpeningWay way{stored.menu, stored.isPopup, {}, shortcut.menu};
    for (int at = shortcut.opener; at >= 0; at = index.openers[static_cast<size_t>(at)].parent) {
        way.openers.insert(way.openers.begin(), index.openers[static_cast<size_t>(at)]);
    }
    return way;
}

// The first item of the index that names the key, is where the index has it and that a user could
// choose once its menus have opened, among those not tried yet. An item found moved has the index
// read again, once.
std::optional<IndexedShortcut> nextToOpen(RunData& rd, KeyChord pressed, const std::vector<ShortcutItem>& tried) {
    for (int reading = 0; reading < 2; ++reading) {
        const ShortcutIndex& index = currentShortcutIndex(rd);
        bool moved = false;
        for (const uint32_t place : entriesOfKey(index, pressed.key)) {
            const IndexedShortcut& shortcut = index.shortcuts[place];
            if (shortcut.chord != pressed ||
                std::find(tried.begin(), tried.end(), itemOf(index, shortcut)) != tried.end()) {
                continue;
            }
            const Judged judged = judge(rd, index, shortcut, pressed, States::AsTheMenusOpen);
            if (judged == Judged::Choosable) {
                return shortcut;
            }
            if (judged == Judged::Moved) {
                moved = true;
                break;
            }
        }
        if (!moved) {
            return std::nullopt;
        }
        readIndex(rd, extrasOf(rd).shortcutIndex);
    }
    return std::nullopt;
}

// One menu as it opens: its "On Menu Opening", then its Edit roles' states. False once the
// object is no longer the event target (its events ended it). The host is sent nothing, so only the
// events' actions can change the texts the index holds, and each action has it read again.
bool openAsShown(RunData& rd, HMENU menu) {
    onMenuOpening(rd, reinterpret_cast<WPARAM>(menu));
    if (eventTarget() != &rd) {
        return false;
    }
    freshenEditRoles(menu);
    return true;
}

// As Windows' accelerators do before their command: the menus open from the top, a bar's own menu
// with no event (its loop's WM_INITMENU names it, which no "On Menu Opening" follows). Each
// opening's events may change or delete what is below, so each item that opens the next menu is
// read again, and the way stops where a user could not go on: a submenu no longer there, or one
// that its item no longer opens or that is disabled. False once the object is no longer the event
// target.
bool openTheWay(RunData& rd, const OpeningWay& way) {
    if (way.isPopup) {
        if (!openAsShown(rd, way.storedMenu)) {
            return false;
        }
    } else {
        freshenEditRoles(way.storedMenu);
    }
    for (size_t step = 0; step < way.openers.size(); ++step) {
        const IndexedOpener& opener = way.openers[step];
        const HMENU opened = step + 1 < way.openers.size() ? way.openers[step + 1].menu : way.itemMenu;
        const ThreadErrorKeeper keeper;
        const auto info = itemInfo(opener.menu, ItemAddress::atPosition(opener.position), MIIM_STATE | MIIM_SUBMENU);
        if (!info || info->hSubMenu != opened || (info->fState & (MFS_DISABLED | MFS_GRAYED))) {
            return true;
        }
        if (!openAsShown(rd, opened)) {
            return false;
        }
    }
    return true;
}

// The item found again after its menus' events, wherever they moved it, judged with the states
// they left.
std::optional<IndexedShortcut> choosableAgain(RunData& rd, KeyChord pressed, const ShortcutItem& item) {
    const ShortcutIndex& index = currentShortcutIndex(rd);
    for (const uint32_t place : entriesOfKey(index, pressed.key)) {
        const IndexedShortcut& shortcut = index.shortcuts[place];
        if (shortcut.chord == pressed && itemOf(index, shortcut) == item) {
            if (judge(rd, index, shortcut, pressed) == Judged::Choosable) {
                return shortcut;
            }
            return std::nullopt;
        }
    }
    return std::nullopt;
}

}  // namespace

// The items that name the key are taken in the search order; each one's menus open before it is
// judged with the states their events left, and the first that a user can choose then is chosen.
// Nothing read from the index is kept across the events: they may change or delete any menu, or end
// the object. The tries are bounded, since the events may add items that name the key.
bool chooseByShortcut(RunData& rd, KeyChord pressed) {
    constexpr size_t kMostTries = 64;
    std::vector<ShortcutItem> tried;
    while (tried.size() < kMostTries) {
        const std::optional<IndexedShortcut> next = nextToOpen(rd, pressed, tried);
        if (!next) {
            return false;
        }
        const ShortcutIndex& index = currentShortcutIndex(rd);
        const ShortcutItem item = itemOf(index, *next);
        tried.push_back(item);
        if (!openTheWay(rd, wayTo(index, *next))) {
            return false;
        }
        if (const std::optional<IndexedShortcut> chosen = choosableAgain(rd, pressed, item)) {
            return postChoice(rd, currentShortcutIndex(rd), *chosen);
        }
        if (eventTarget() != &rd) {
            return false;
        }
    }
    return false;
}

}  // namespace tarnwick
