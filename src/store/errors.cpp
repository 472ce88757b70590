#include "store/errors.h"

#include "contract/host_services.h"
#include "store/object_side.h"

namespace tarnwick {
namespace {

// Marks the object's "On Error" event as running while it lives, also when the event throws. An
// event that fails itself (an action on a misspelled menu) would otherwise run itself again inside
// its own failure until the stack overflows.
class OnErrorRunning {
  public:
    explicit OnErrorRunning(ObjectSide& side) : side_(side) { side_.inOnError = true; }
    ~OnErrorRunning() { side_.inOnError = false; }
    OnErrorRunning(const OnErrorRunning&) = delete;
    OnErrorRunning& operator=(const OnErrorRunning&) = delete;

  private:
    ObjectSide& side_;
};

}  // namespace

void reportError(RunData& rd, int32_t code) {
    rd.lastError = code;
    if (rd.side->inOnError) {
        return;
    }
    const OnErrorRunning running(*rd.side);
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
