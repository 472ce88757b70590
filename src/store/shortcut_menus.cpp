#include "store/shortcut_menus.h"

#include "store/store.h"

#include <algorithm>
#include <vector>

namespace tarnwick {
namespace {

// One enabled stored menu: its object and its serial. A flat list of plain pairs, in the order
// they were enabled, is small and quick for the few menus an application enables.
struct EnabledMenu {
    RunData* object;
    uint32_t serial;

    bool is(const RunData& rd, uint32_t menuSerial) const { return object == &rd && serial == menuSerial; }
};

HHOOK shortcutHook = nullptr;

// Reached through a function-local static, so that no static initialisation order matters.
std::vector<EnabledMenu>& enabledMenus() {
    static std::vector<EnabledMenu> menus;
    return menus;
}

}  // namespace

void setShortcutsEnabled(RunData& rd, uint32_t serial, bool enabled) {
    std::erase_if(enabledMenus(), [&](const EnabledMenu& menu) { return menu.is(rd, serial); });
    if (enabled) {
        enabledMenus().push_back(EnabledMenu{&rd, serial});
    }
}

bool shortcutsEnabled(const RunData& rd, uint32_t serial) {
    const auto& menus = enabledMenus();
    return std::any_of(menus.begin(), menus.end(), [&](const EnabledMenu& menu) { return menu.is(rd, serial); });
}

void forgetShortcuts(const RunData& rd) {
    std::erase_if(enabledMenus(), [&rd](const EnabledMenu& menu) { return menu.object == &rd; });
}

bool anyShortcutsEnabled() {
    auto& menus = enabledMenus();
    std::erase_if(menus, [](const EnabledMenu& menu) { return !findStoredMenuBySerial(*menu.object, menu.serial); });
    return !menus.empty();
}

void keepShortcutHook(HHOOK hook) {
    shortcutHook = hook;
}

bool shortcutHookInstalled() {
    return shortcutHook != nullptr;
}

void removeShortcutHook() {
    if (shortcutHook) {
        UnhookWindowsHookEx(shortcutHook);
        shortcutHook = nullptr;
    }
}

void removeShortcutHookWhenUnused() {
    if (shortcutHook && !anyShortcutsEnabled()) {
        removeShortcutHook();
    }
}

}  // namespace tarnwick
