#include "store/store.h"

#include "store/errors.h"
#include "store/menus_on_screen.h"
#if TARNWICK_EXTRAS
#include "store/shortcut_menus.h"
#endif

#include <algorithm>
#include <utility>

namespace tarnwick {
namespace {

StoredMenu newRecord(RunData& rd, const std::string& name, HMENU menu, bool isPopup) {
    StoredMenu record;
    record.name = name;
    record.menu = menu;
    record.isPopup = isPopup;
    record.serial = rd.nextMenuSerial;
    return record;
}

// The first record of storedMenus that `matches`, or null.
template <typename Matches>
StoredMenu* firstStored(RunData& rd, Matches matches) {
    const auto found = std::find_if(rd.storedMenus->begin(), rd.storedMenus->end(), matches);
    return found == rd.storedMenus->end() ? nullptr : &*found;
}

// After records leave storedMenus: the thread's shortcut hook goes with the last enabled menu.
void afterRecordsRemoved() {
#if TARNWICK_EXTRAS
    removeShortcutHookWhenUnused();
#endif
}

// Destroys the menu of each record of the sequence, first to last, until one fails. The
// destructions report nothing, so no event of the application changes the sequence meanwhile.
std::optional<int32_t> destroyEach(RunData& rd, const StoredMenus& records, BOOL (*destroy)(RunData&, HMENU)) {
    for (const StoredMenu& record : records) {
        const HMENU menu = record.menu;
        if (!stillAMenu(menu)) {
            continue;
        }
        if (auto failure = failureOfMenuCall(menu, ERROR_INVALID_MENU_HANDLE, [&] { return destroy(rd, menu); })) {
            return failure;
        }
    }
    return std::nullopt;
}

}  // namespace

// The lookup that nearly every routine makes, as a plain loop: through std::find_if GCC compared
// the names with a slower loop (about 1 ns more per stored menu in the benchmarks).
StoredMenu* findStoredMenu(RunData& rd, std::string_view name) {
    for (StoredMenu& stored : *rd.storedMenus) {
        if (namesEqual(stored.name, name)) {
            return &stored;
        }
    }
    return nullptr;
}

StoredMenu* findStoredMenuByHandle(RunData& rd, HMENU menu) {
    return firstStored(rd, [menu](const StoredMenu& stored) { return stored.menu == menu; });
}

StoredMenu* findStoredMenuBySubmenu(RunData& rd, HMENU menu) {
    return firstStored(rd, [menu](const StoredMenu& stored) { return findSubmenuByHandle(stored, menu) != nullptr; });
}

StoredMenu* findStoredMenuBySerial(RunData& rd, uint32_t serial) {
    return firstStored(rd, [serial](const StoredMenu& stored) { return stored.serial == serial; });
}

SubmenuEntry* findSubmenu(StoredMenu& stored, std::string_view name) {
    for (SubmenuEntry& entry : stored.submenus) {
        if (namesEqual(entry.name, name)) {
            return &entry;
        }
    }
    return nullptr;
}

const SubmenuEntry* findSubmenuByHandle(const StoredMenu& stored, HMENU menu) {
    for (const SubmenuEntry& entry : stored.submenus) {
        if (entry.menu == menu) {
            return &entry;
        }
    }
    return nullptr;
}

std::optional<MenuTarget> resolveMenu(RunData& rd, std::string_view menuName, std::string_view submenuName) {
    StoredMenu* stored = findStoredMenu(rd, menuName);
    if (!stored) {
        return std::nullopt;
    }
    if (submenuName.empty()) {
        return MenuTarget{stored, stored->menu};
    }
    SubmenuEntry* entry = findSubmenu(*stored, submenuName);
    if (!entry) {
        return std::nullopt;
    }
    return MenuTarget{stored, entry->menu};
}

bool nameIsFreeOrReport(RunData& rd, std::string_view name) {
    if (findStoredMenu(rd, name)) {
        reportError(rd, kNameTaken);
        return false;
    }
    if (name.empty()) {
        reportError(rd, kEmptyName);
        return false;
    }
    return true;
}

ItemAddress addressItem(int32_t item, int32_t positionMethod, PositionMethodRule rule) {
    const bool byPosition =
        rule == PositionMethodRule::NonZeroMeansPosition ? positionMethod != 0 : positionMethod == 1;
    return ItemAddress{static_cast<UINT>(item), byPosition};
}

StoreLists newStoreLists() {
    StoreLists lists;
    lists.storedMenus = std::make_unique<StoredMenus>();
    lists.ownedMenus = std::make_unique<StoredMenus>();
    lists.iconBank = std::make_unique<IconBank>();
    lists.gdiObjects = std::make_unique<GdiObjects>();
    return lists;
}

void adoptStoreLists(RunData& rd, StoreLists lists) noexcept {
    rd.storedMenus = lists.storedMenus.release();
    rd.ownedMenus = lists.ownedMenus.release();
    rd.iconBank = lists.iconBank.release();
    rd.gdiObjects = lists.gdiObjects.release();
    rd.nextMenuSerial = 1;
}

void purgeStore(RunData& rd) {
    std::erase_if(*rd.storedMenus,
                  [](const StoredMenu& stored) { return !stillAMenu(stored.menu) || destructionPending(stored.menu); });
    afterRecordsRemoved();
}

void purgeSubmenus(StoredMenu& stored) {
    std::erase_if(stored.submenus,
                  [](const SubmenuEntry& entry) { return !stillAMenu(entry.menu) || destructionPending(entry.menu); });
}

void addSubmenuEntry(StoredMenu& stored, const std::string& name, HMENU menu) {
    stored.submenus.push_back(SubmenuEntry{name, menu});
}

void storeCreatedMenu(RunData& rd,
                      const std::string& name,
                      HMENU menu,
                      bool isPopup,
                      std::vector<SubmenuEntry> submenus) {
    rd.ownedMenus->push_back(newRecord(rd, name, menu, isPopup));
    try {
        storeTakenMenu(rd, name, menu, isPopup, std::move(submenus));
    } catch (...) {
        rd.ownedMenus->pop_back();  // out of memory: neither sequence changes
        throw;
    }
}

void storeTakenMenu(RunData& rd,
                    const std::string& name,
                    HMENU menu,
                    bool isPopup,
                    std::vector<SubmenuEntry> submenus) {
    StoredMenu record = newRecord(rd, name, menu, isPopup);
    record.submenus = std::move(submenus);
    rd.storedMenus->push_back(std::move(record));
    ++rd.nextMenuSerial;
}

void removeStoredMenu(RunData& rd, uint32_t serial) {
    std::erase_if(*rd.storedMenus, [serial](const StoredMenu& stored) { return stored.serial == serial; });
    afterRecordsRemoved();
}

uint32_t nextRecordSerial(const RunData& rd) {
    return rd.nextMenuSerial;
}

void removeRecordsMadeBefore(RunData& rd, uint32_t serial) {
    const auto madeBefore = [serial](const StoredMenu& record) { return record.serial < serial; };
    std::erase_if(*rd.storedMenus, madeBefore);
    std::erase_if(*rd.ownedMenus, madeBefore);
    afterRecordsRemoved();
}

std::optional<uint32_t> ownedSerialOf(const RunData& rd, HMENU menu) {
    const StoredMenus& owned = *rd.ownedMenus;
    const auto found =
        std::find_if(owned.rbegin(), owned.rend(), [menu](const StoredMenu& record) { return record.menu == menu; });
    return found == owned.rend() ? std::nullopt : std::optional(found->serial);
}

void forgetOwnedMenu(RunData& rd, uint32_t serial) {
    std::erase_if(*rd.ownedMenus, [serial](const StoredMenu& owned) { return owned.serial == serial; });
}

void forgetOwnedMenusNamed(RunData& rd, std::string_view name) {
    std::erase_if(*rd.ownedMenus, [name](const StoredMenu& owned) { return namesEqual(owned.name, name); });
}

std::optional<int32_t> destroyEveryStoredMenu(RunData& rd) {
    return destroyEach(rd, *rd.storedMenus, destroyStoredMenu);
}

std::optional<int32_t> destroyEveryOwnedMenu(RunData& rd) {
    return destroyEach(rd, *rd.ownedMenus, destroyOwnedMenu);
}

void releaseStore(RunData& rd) {
    for (const StoredMenu& owned : *rd.ownedMenus) {
        try {
            destroyOwnedMenu(rd, owned.menu);
        } catch (...) {
            // Out of memory while noting a shown menu: it stays alive rather than destroyed under the user.
        }
    }
    delete rd.storedMenus;
    delete rd.ownedMenus;
    delete rd.iconBank;
    rd.storedMenus = nullptr;
    rd.ownedMenus = nullptr;
    rd.iconBank = nullptr;
}

}  // namespace tarnwick
