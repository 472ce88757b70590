#include "store/errors.h"

#include "contract/host_services.h"

#include <algorithm>
#include <vector>

namespace tarnwick {
namespace {

// The objects whose "On Error" event is running. An event that fails itself (an action on a
// misspelled menu) would otherwise run itself again inside its own failure until the stack
// overflows. The host's record has no room for a flag of its own (its size is fixed), and events
// run on the host's one thread.
std::vector<const RunData*>& objectsInOnError() {
    static std::vector<const RunData*> objects;
    return objects;
}

// Marks the object's "On Error" event as running while it lives, also when the event throws.
class OnErrorRunning {
  public:
    explicit OnErrorRunning(const RunData& rd) : rd_(rd) { objectsInOnError().push_back(&rd_); }
    ~OnErrorRunning() { std::erase(objectsInOnError(), &rd_); }
    OnErrorRunning(const OnErrorRunning&) = delete;
    OnErrorRunning& operator=(const OnErrorRunning&) = delete;

    static bool isRunning(const RunData& rd) { return std::ranges::count(objectsInOnError(), &rd) != 0; }

  private:
    const RunData& rd_;
};

}  // namespace

void reportError(RunData& rd, int32_t code) {
    rd.lastError = code;
    if (OnErrorRunning::isRunning(rd)) {
        return;
    }
    const OnErrorRunning running(rd);
    triggerCondition(rd, kOnErrorCondition);
}

bool reportIfFailed(RunData& rd, std::optional<int32_t> failure) {
    if (failure) {
        reportError(rd, *failure);
    }
    return failure.has_value();
}

void releaseErrorText(RunData& rd) {
    if (rd.errorText) {
        LocalFree(rd.errorText);
        rd.errorText = nullptr;
    }
}

}  // namespace tarnwick
