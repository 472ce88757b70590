#include "store/errors.h"

#include "contract/host_services.h"

namespace tarnwick {

void reportError(RunData& rd, int32_t code) {
    rd.lastError = code;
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
