#include "store/extras/shortcut_menus.h"

#include "store/extras/extras_object.h"
#include "store/extras/extras_process.h"
#include "store/process.h"
#include "store/store.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace tarnwick {

void setShortcutsEnabled(RunData& rd, uint32_t serial, bool enabled) {
    std::vector<uint32_t>& serials = extrasOf(rd).shortcutSerials;
    const auto place = std::lower_bound(serials.begin(), serials.end(), serial);
    const bool listed = place != serials.end() && *place == serial;
    if (enabled && !listed) {
        serials.insert(place, serial);
    } else if (!enabled && listed) {
        serials.erase(place);
    }
}

bool shortcutsEnabled(const RunData& rd, uint32_t serial) {
    const std::vector<uint32_t>& serials = extrasOf(rd).shortcutSerials;
    return std::binary_search(serials.begin(), serials.end(), serial);
}

// One walk of the store: the serials of the records still there, each looked for in the sorted list.
void forgetRemovedMenus(RunData& rd) {
    std::vector<uint32_t>& serials = extrasOf(rd).shortcutSerials;
    std::vector<uint32_t> stored;
    for (const StoredMenu& record : *rd.storedMenus) {
        if (std::binary_search(serials.begin(), serials.end(), record.serial)) {
            stored.push_back(record.serial);
        }
    }
    std::sort(stored.begin(), stored.end());
    serials = std::move(stored);
}

bool anyShortcutsEnabled() {
    RunData* target = eventTarget();
    if (!target || extrasOf(*target).shortcutSerials.empty()) {
        return false;
    }
    forgetRemovedMenus(*target);
    return !extrasOf(*target).shortcutSerials.empty();
}

void keepShortcutHook(HHOOK hook) {
    extrasProcess().shortcutHook = hook;
}

bool shortcutHookInstalled() {
    const ExtrasProcess* extras = extrasProcessIfMade();
    return extras && extras->shortcutHook;
}

void removeShortcutHook() {
    ExtrasProcess* extras = extrasProcessIfMade();
    if (!extras) {
        return;
    }
    if (extras->shortcutHook) {
        UnhookWindowsHookEx(std::exchange(extras->shortcutHook, nullptr));
    }
    releaseExtrasProcessWhenEmpty();
}

void endExtrasProcessAtUnload() {
    ExtrasProcess* extras = extrasProcessIfMade();
    if (!extras) {
        return;
    }
    for (HWND window : extras->tooltipWindows) {
        DestroyWindow(window);
    }
    extras->tooltipWindows.clear();
    removeShortcutHook();
}

void removeShortcutHookWhenUnused() {
    if (shortcutHookInstalled() && !anyShortcutsEnabled()) {
        removeShortcutHook();
    }
}

}  // namespace tarnwick
