#include "store/extras/shortcut_menus.h"

#include "store/extras/extras_object.h"
#include "store/process.h"
#include "store/store.h"

#include <algorithm>
#include <vector>

namespace tarnwick {

void setShortcutsEnabled(RunData& rd, uint32_t serial, bool enabled) {
    std::vector<uint32_t>& serials = extrasOf(rd).shortcutSerials;
    std::erase(serials, serial);
    if (enabled) {
        serials.push_back(serial);
    }
}

bool shortcutsEnabled(const RunData& rd, uint32_t serial) {
    const std::vector<uint32_t>& serials = extrasOf(rd).shortcutSerials;
    return std::find(serials.begin(), serials.end(), serial) != serials.end();
}

bool anyShortcutsEnabled() {
    RunData* target = eventTarget();
    if (!target) {
        return false;
    }
    std::vector<uint32_t>& serials = extrasOf(*target).shortcutSerials;
    std::erase_if(serials, [target](uint32_t serial) { return !findStoredMenuBySerial(*target, serial); });
    return !serials.empty();
}

ExtrasProcess& extrasProcess() {
    ProcessRecord& record = *processRecord();
    if (!record.extras) {
        record.extras = new ExtrasProcess;
    }
    return *record.extras;
}

void keepShortcutHook(HHOOK hook) {
    extrasProcess().shortcutHook = hook;
}

bool shortcutHookInstalled() {
    const ProcessRecord* record = processRecord();
    return record && record->extras && record->extras->shortcutHook;
}

void removeShortcutHook() {
    ProcessRecord* record = processRecord();
    if (!record || !record->extras) {
        return;
    }
    if (record->extras->shortcutHook) {
        UnhookWindowsHookEx(record->extras->shortcutHook);
    }
    delete record->extras;
    record->extras = nullptr;
}

void removeShortcutHookWhenUnused() {
    if (shortcutHookInstalled() && !anyShortcutsEnabled()) {
        removeShortcutHook();
    }
}

}  // namespace tarnwick
