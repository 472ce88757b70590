#include "store/extras_state.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

namespace tarnwick {
namespace {

struct ObjectExtras {
    const RunData* owner;
    std::unique_ptr<ExtrasState> state;
};

// The host's objects live on its one thread, and there are few of them: a list searched in order.
std::vector<ObjectExtras>& objectExtras() {
    static std::vector<ObjectExtras> all;
    return all;
}

}  // namespace

void createExtras(const RunData& rd) {
    auto state = std::make_unique<ExtrasState>();
    releaseExtras(rd);  // a record the host reuses without an end in between starts afresh
    objectExtras().push_back(ObjectExtras{&rd, std::move(state)});
}

ExtrasState& extrasOf(const RunData& rd) {
    for (ObjectExtras& entry : objectExtras()) {
        if (entry.owner == &rd) {
            return *entry.state;
        }
    }
    // Only a record that CreateRunObject could not set up has none, and no routine runs on it.
    static ExtrasState none;
    none = ExtrasState{};
    return none;
}

void releaseExtras(const RunData& rd) {
    std::erase_if(objectExtras(), [&rd](const ObjectExtras& entry) { return entry.owner == &rd; });
}

}  // namespace tarnwick
