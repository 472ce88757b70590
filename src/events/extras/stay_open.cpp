#include "events/extras/stay_open.h"

#include "contract/host_services.h"
#include "events/extras/self_items.h"
#include "events/menu_events.h"
#include "platform/extras/open_menu.h"
#include "platform/win32.h"
#include "store/extras/extras_process.h"
#include "store/extras/item_traits.h"
#include "store/menus_on_screen.h"
#include "store/process.h"
#include "store/store.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

// The DLL's own module, which the hook's code lives in: the linker names its image base so.
extern "C" IMAGE_DOS_HEADER
    __ImageBase;  // NOLINT(bugprone-reserved-identifier,cert-dcl37-c,cert-dcl51-cpp): the linker's

namespace tarnwick {
namespace {

bool staysOpen(const std::optional<MENUITEMINFOA>& info) {
    const std::optional<ItemTraits> traits = info ? traitsOfData(info->dwItemData) : std::nullopt;
    return traits && traits->staysOpen;
}

bool hasItemThatStaysOpen(HMENU menu) {
    const ThreadErrorKeeper keeper;
    for (int position = 0, count = GetMenuItemCount(menu); position < count; ++position) {
        if (staysOpen(itemInfo(menu, ItemAddress::atPosition(position), MIIM_DATA))) {
            return true;
        }
    }
    return false;
}

// The stored menu whose tree holds the menu: its own, or one of its submenus at any depth.
const StoredMenu* storedMenuHolding(RunData& rd, HMENU menu) {
    if (const StoredMenu* stored = findStoredMenuByHandle(rd, menu)) {
        return stored;
    }
    const ThreadErrorKeeper keeper;
    for (const StoredMenu& stored : *rd.storedMenus) {
        const std::vector<HMENU> tree = menusOfTree(stored.menu);
        if (std::find(tree.begin(), tree.end(), menu) != tree.end()) {
            return &stored;
        }
    }
    return nullptr;
}

// A choice as the menu posts it to the window.
struct Choice {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

// What the menu would post for the item: WM_MENUCOMMAND with its position and menu when the stored
// menu notifies by position (a popup, whose style reaches its submenus), WM_COMMAND with its
// identifier for the menu bar the window shows. Nothing for another menu (the window menu, whose
// choices are system commands): its item closes the menu as any other.
std::optional<Choice> choiceOf(RunData& rd, OpenItem item) {
    const StoredMenu* stored = storedMenuHolding(rd, item.menu);
    if (!stored) {
        return std::nullopt;
    }
    const ThreadErrorKeeper keeper;
    const std::optional<MENUINFO> style = menuInfo(stored->menu, MIM_STYLE);
    if (style && (style->dwStyle & MNS_NOTIFYBYPOS)) {
        return Choice{WM_MENUCOMMAND, static_cast<WPARAM>(item.position), reinterpret_cast<LPARAM>(item.menu)};
    }
    if (!stored->isPopup && GetMenu(mainWindow(rd)) == stored->menu) {
        const UINT identifier = GetMenuItemID(item.menu, item.position);
        return Choice{WM_COMMAND, MAKEWPARAM(LOWORD(identifier), 0), 0};
    }
    return std::nullopt;
}

bool isChoosingKey(const MSG& message) {
    return (message.message == WM_KEYDOWN && (message.wParam == VK_RETURN || message.wParam == VK_SPACE)) ||
           (message.message == WM_CHAR && (message.wParam == '\r' || message.wParam == ' '));
}

bool isRepeat(const MSG& message) {
    return message.message != WM_LBUTTONUP && (message.lParam & (1 << 30));
}

// The item the message would choose, when it lies in a followed menu that is still shown: the one
// under the pointer as the button is released, the one the keyboard is on for Enter and Space.
std::optional<OpenItem> itemChosenBy(const MSG& message, const std::vector<HMENU>& open) {
    std::optional<OpenItem> item;
    if (message.message == WM_LBUTTONUP) {
        item = openItemAt(message.pt);
    } else if (isChoosingKey(message)) {
        item = highlightedOpenItem();
    }
    return item && std::find(open.begin(), open.end(), item->menu) != open.end() ? item : std::nullopt;
}

bool stillShown(HMENU menu) {
    return processRecord() && menuIsShown(menu) && !destructionPending(menu);
}

std::vector<HMENU> followedMenusShown() {
    std::vector<HMENU> open;
    if (const ExtrasProcess* extras = extrasProcessIfMade()) {
        std::copy_if(extras->stayOpenMenus.begin(), extras->stayOpenMenus.end(), std::back_inserter(open), stillShown);
    }
    return open;
}

// The choice the item would post, when it stays open and a user can choose it now.
std::optional<Choice> choiceThatStaysOpen(RunData& rd, OpenItem item) {
    const std::optional<MENUITEMINFOA> info = [&] {
        const ThreadErrorKeeper keeper;
        return itemInfo(item.menu, ItemAddress::atPosition(item.position),
                        MIIM_FTYPE | MIIM_STATE | MIIM_DATA | MIIM_SUBMENU);
    }();
    return staysOpen(info) && userCanChoose(*info) ? choiceOf(rd, item) : std::nullopt;
}

void killChoicesTimer(ExtrasProcess& extras) {
    if (extras.choicesTimer) {
        const ThreadErrorKeeper keeper;
        KillTimer(nullptr, std::exchange(extras.choicesTimer, 0));
    }
}

// Each choice taken, routed as the menu would have posted it: the item changes (and its menu is
// redrawn) before its events run. The item is judged again, since what ran meanwhile may have
// changed it; a menu whose destruction waits chooses nothing. The events may change or delete
// anything: nothing found before them is used after, but the menu's handle, which is redrawn again
// while it is shown, so that what they changed shows too.
void makeTakenChoices() {
    ExtrasProcess* extras = extrasProcessIfMade();
    if (!extras) {
        return;
    }
    killChoicesTimer(*extras);
    const std::vector<OpenItem> due = std::exchange(extras->takenChoices, {});
    for (const OpenItem item : due) {
        RunData* rd = eventTarget();
        if (!rd || destructionPending(item.menu)) {
            continue;
        }
        if (const std::optional<Choice> choice = choiceThatStaysOpen(*rd, item)) {
            routeMenuMessage(choice->message, choice->wParam, choice->lParam);
            if (stillShown(item.menu)) {
                redrawOpenMenu(item.menu);
            }
        }
    }
    releaseExtrasProcessWhenEmpty();
}

void CALLBACK onChoicesDue(HWND, UINT, UINT_PTR timer, DWORD) {
    if (!extrasProcessIfMade()) {
        KillTimer(nullptr, timer);
        return;
    }
    const ThreadErrorKeeper keeper;
    try {
        makeTakenChoices();
    } catch (...) {
        // Out of memory while reading the menus: the choices left are dropped.
    }
}

// The choice is made once the menu loop has taken the message out of the queue: while the hook runs
// the message is still there, and any message loop an event ran (a popup it shows, a message box)
// would see it again. A zero-delay thread timer makes it, dispatched by the menu loop as the menu
// stays open; without one the message goes on to the menu, which closes as it chooses the item.
bool takeChoice(OpenItem item) {
    ExtrasProcess& extras = extrasProcess();
    extras.takenChoices.push_back(item);
    if (!extras.choicesTimer) {
        const ThreadErrorKeeper keeper;
        extras.choicesTimer = SetTimer(nullptr, 0, 0, onChoicesDue);
    }
    if (!extras.choicesTimer) {
        extras.takenChoices.pop_back();
        return false;
    }
    return true;
}

// Takes the message when it chooses an item that stays open. A key held down repeats: it is taken,
// so that the menu does not close, but chooses once.
bool keepsMenuOpen(const MSG& message) {
    RunData* rd = eventTarget();
    if (!rd || (message.message != WM_LBUTTONUP && !isChoosingKey(message))) {
        return false;
    }
    const std::optional<OpenItem> item = itemChosenBy(message, followedMenusShown());
    if (!item || !choiceThatStaysOpen(*rd, *item)) {
        return false;
    }
    return isRepeat(message) || takeChoice(*item);
}

// A taken message is handled here and goes to no further hook, as the hook's contract has it.
LRESULT CALLBACK onMenuLoopMessage(int code, WPARAM wParam, LPARAM lParam) {
    if (code == MSGF_MENU) {
        const ThreadErrorKeeper keeper;
        try {
            if (keepsMenuOpen(*reinterpret_cast<const MSG*>(lParam))) {
                return TRUE;
            }
        } catch (...) {
            // Out of memory while reading the menus: the message goes on to the menu.
        }
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

void removeHook(ExtrasProcess& extras) {
    if (extras.stayOpenHook) {
        const ThreadErrorKeeper keeper;
        UnhookWindowsHookEx(std::exchange(extras.stayOpenHook, nullptr));
    }
}

// Only a menu the menu loop shows (the core counted it) and the event target stores.
void menuOpened(RunData& rd, HMENU menu) {
    if (!menuIsShown(menu) || !hasItemThatStaysOpen(menu) || !storedMenuHolding(rd, menu)) {
        return;
    }
    ExtrasProcess& extras = extrasProcess();
    if (std::find(extras.stayOpenMenus.begin(), extras.stayOpenMenus.end(), menu) == extras.stayOpenMenus.end()) {
        extras.stayOpenMenus.push_back(menu);
    }
    if (!extras.stayOpenHook) {
        const ThreadErrorKeeper keeper;
        extras.stayOpenHook = SetWindowsHookExA(WH_MSGFILTER, onMenuLoopMessage,
                                                reinterpret_cast<HINSTANCE>(&__ImageBase), GetCurrentThreadId());
    }
    if (!extras.stayOpenHook) {
        extras.stayOpenMenus.clear();  // tried again as the next such menu opens
        releaseExtrasProcessWhenEmpty();
    }
}

void menusClosed() {
    ExtrasProcess* extras = extrasProcessIfMade();
    if (!extras || extras->stayOpenMenus.empty()) {
        return;
    }
    std::erase_if(extras->stayOpenMenus, [](HMENU menu) { return !menuIsShown(menu); });
    if (!extras->stayOpenMenus.empty()) {
        return;
    }
    removeHook(*extras);
    // A key that closed the menu right behind a taken choice came before the choice's timer: the
    // choice is made now, its message long out of the queue, so that its events run before the
    // menu's close. The events may end the object or show the menu again: nothing of the record is
    // used after them.
    if (!extras->takenChoices.empty()) {
        makeTakenChoices();
        return;
    }
    releaseExtrasProcessWhenEmpty();
}

}  // namespace

void followMenusThatStayOpen(RunData& rd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_INITMENUPOPUP:
            menuOpened(rd, reinterpret_cast<HMENU>(wParam));
            break;
        case WM_MENUSELECT:
            if (HIWORD(wParam) == 0xFFFF && lParam == 0) {
                menusClosed();
            }
            break;
        case WM_UNINITMENUPOPUP:
        case WM_EXITMENULOOP:
            menusClosed();
            break;
        default:
            break;
    }
}

void endMenusThatStayOpen() {
    if (ExtrasProcess* extras = extrasProcessIfMade()) {
        extras->stayOpenMenus.clear();
        extras->takenChoices.clear();
        killChoicesTimer(*extras);
        removeHook(*extras);
        releaseExtrasProcessWhenEmpty();
    }
}

}  // namespace tarnwick
