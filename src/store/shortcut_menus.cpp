#include "store/shortcut_menus.h"

#include "store/store.h"

#include <algorithm>
#include <vector>

namespace tarnwick {
namespace {

struct ObjectShortcuts {
    RunData* object;
    std::vector<uint32_t> enabledSerials;  // in the order they were enabled
};

// Reached through a function-local static, so that no static initialisation order matters.
std::vector<ObjectShortcuts>& enabledMenus() {
    static std::vector<ObjectShortcuts> objects;
    return objects;
}

ObjectShortcuts* findObject(const RunData& rd) {
    auto& objects = enabledMenus();
    const auto found = std::find_if(objects.begin(), objects.end(),
                                    [&rd](const ObjectShortcuts& entry) { return entry.object == &rd; });
    return found == objects.end() ? nullptr : &*found;
}

}  // namespace

void setShortcutsEnabled(RunData& rd, uint32_t serial, bool enabled) {
    ObjectShortcuts* entry = findObject(rd);
    if (enabled && !entry) {
        entry = &enabledMenus().emplace_back(ObjectShortcuts{&rd, {}});
    }
    if (!entry) {
        return;
    }
    std::erase(entry->enabledSerials, serial);
    if (enabled) {
        entry->enabledSerials.push_back(serial);
    }
}

bool shortcutsEnabled(const RunData& rd, uint32_t serial) {
    const ObjectShortcuts* entry = findObject(rd);
    return entry &&
           std::find(entry->enabledSerials.begin(), entry->enabledSerials.end(), serial) != entry->enabledSerials.end();
}

void forgetShortcuts(const RunData& rd) {
    std::erase_if(enabledMenus(), [&rd](const ObjectShortcuts& entry) { return entry.object == &rd; });
}

bool anyShortcutsEnabled() {
    auto& objects = enabledMenus();
    for (ObjectShortcuts& entry : objects) {
        std::erase_if(entry.enabledSerials,
                      [&entry](uint32_t serial) { return !findStoredMenuBySerial(*entry.object, serial); });
    }
    std::erase_if(objects, [](const ObjectShortcuts& entry) { return entry.enabledSerials.empty(); });
    return !objects.empty();
}

}  // namespace tarnwick
