#include "store/disposal.h"

#include "contract/host_services.h"
#include "store/gdi_objects.h"
#include "store/menus_on_screen.h"

#include <optional>
#include <utility>

namespace tarnwick {
namespace {

// What a disposal takes away, read in one walk right before it: the menus that go (the menu, or the
// submenu the item opens, with every menu below) and what they and the item show.
struct Doomed {
    HMENU root = nullptr;  // the first of tree.menus: the menu that goes, or the item's submenu
    MenuTreeRead tree;
    std::optional<MENUITEMINFOA> item;
};

// The window's modified window menu, the copy that reverting destroys.
HMENU currentWindowMenu(HWND window) {
    const ThreadErrorKeeper keeper;
    return GetSystemMenu(window, FALSE);
}

// The reads are the object's own: they leave the thread error value as they found it.
Doomed readDoomed(Disposal kind, HMENU menu, ItemAddress at) {
    const ThreadErrorKeeper keeper;
    Doomed doomed;
    doomed.root = menu;
    if (kind == Disposal::Item) {
        doomed.item = itemInfo(menu, at, MIIM_BITMAP | MIIM_CHECKMARKS | MIIM_SUBMENU);
        doomed.root = doomed.item ? doomed.item->hSubMenu : nullptr;
    }
    if (doomed.root) {
        doomed.tree = readMenuTree(doomed.root);
    }
    return doomed;
}

// The Windows call that disposes of it now: DestroyMenu, DeleteMenu, or the revert.
BOOL disposeNow(Disposal kind, HWND window, HMENU menu, ItemAddress at) {
    switch (kind) {
        case Disposal::Item:
            return DeleteMenu(menu, at.item, at.flag());
        case Disposal::WindowMenu:
            GetSystemMenu(window, TRUE);
            return TRUE;
        default:
            return DestroyMenu(menu);
    }
}

// While one of the menus is on the screen, nothing is destroyed yet: an item is only removed from
// its menu (its submenu is destroyed with the menus below it once the loop has ended, as a menu is),
// and the window menu is reverted then.
BOOL takeOutOfSight(Disposal kind, HMENU menu, ItemAddress at) {
    return kind == Disposal::Item ? RemoveMenu(menu, at.item, at.flag()) : TRUE;
}

// Releases what only the disposed menus showed. The window menu's copy may have left the store and
// been given what the object made under another name: every listed object is looked at.
void releaseShown(RunData& rd, Disposal kind, const std::vector<HGDIOBJ>& shown) {
    if (kind == Disposal::WindowMenu) {
        releaseUnshown(gdiListsOf(rd));
    } else {
        releaseUnshown(gdiListsOf(rd), shown);
    }
}

}  // namespace

std::optional<int32_t> dispose(RunData& rd, Disposal kind, HMENU menu, ItemAddress at) {
    if (kind == Disposal::FreshMenu) {
        const ThreadErrorKeeper keeper;
        DestroyMenu(menu);
        return std::nullopt;
    }
    const HWND window = mainWindow(rd);
    if (kind == Disposal::WindowMenu) {
        // The copy that reverting destroys is asked for only when it may be on the screen.
        menu = somethingOnScreen() ? currentWindowMenu(window) : nullptr;
        if (!menu) {
            disposeNow(kind, window, menu, at);
            releaseShown(rd, kind, {});
            return std::nullopt;
        }
    }
    Doomed doomed = readDoomed(kind, menu, at);
    const Sight sight = sightOf(doomed.tree.menus);
    if (sight == Sight::DestructionWaits) {
        return std::nullopt;  // it waits for its loop already
    }
    const std::vector<HGDIOBJ> shown = shownIn(doomed.tree, doomed.item ? &*doomed.item : nullptr);
    const bool waits = sight == Sight::OnScreen;
    // Windows leaves no code when the menu is gone (1401) or, for an item, when there is none (1456).
    const int32_t codeForLivingMenu = kind == Disposal::Item ? ERROR_MENU_ITEM_NOT_FOUND : ERROR_INVALID_MENU_HANDLE;
    if (auto failure = failureOfMenuCall(menu, codeForLivingMenu, [&] {
            return waits ? takeOutOfSight(kind, menu, at) : disposeNow(kind, window, menu, at);
        })) {
        return failure;
    }
    if (waits) {
        destroyAfterLoop(rd, doomed.root, std::move(doomed.tree.menus),
                         kind == Disposal::WindowMenu ? AfterLoop::Revert : AfterLoop::Destroy);
    }
    releaseShown(rd, kind, shown);  // nothing that a waiting menu, still there, shows
    return std::nullopt;
}

}  // namespace tarnwick
