#include "frame/ace_entry.h"

#include "contract/host_services.h"
#include "store/errors.h"
#include "store/process.h"

#include <new>

namespace tarnwick {
namespace {

// What escaped an action is reported like any failure; a failing report (its own allocation, an
// event that throws) is not passed on.
void reportEscapedFailure(RunData& rd, int32_t code) noexcept {
    try {
        reportError(rd, code);
    } catch (...) {
    }
}

}  // namespace

int32_t runCondition(RunData& rd, const CallPlan& plan) noexcept {
    try {
        ParamValues::Read read(rd, std::nullopt, plan.count, plan.textPlaces);
        return plan.call(rd, read, plan);
    } catch (...) {
        return 0;
    }
}

int32_t runAction(RunData& rd, const CallPlan& plan) noexcept {
    try {
        ParamValues::Read read(rd, std::nullopt, plan.count, plan.textPlaces);
        plan.call(rd, read, plan);
    } catch (const std::bad_alloc&) {
        reportEscapedFailure(rd, ERROR_NOT_ENOUGH_MEMORY);
    } catch (...) {
        reportEscapedFailure(rd, ERROR_INTERNAL_ERROR);
    }
    menuMayHaveChanged();  // at its end, after whatever its events changed
    return 0;
}

int32_t runExpression(RunData& rd, int32_t paramId, const CallPlan& plan) noexcept {
    // An expression nested in a parameter marks its own string result in the same flags word; an
    // integer result leaves the mark as the host gave it for this call.
    const bool markedAtCall = stringResultMarked(rd);
    int32_t result = 0;
    try {
        ParamValues::Read read(rd, paramId, plan.count, plan.textPlaces);
        result = plan.call(rd, read, plan);
    } catch (...) {
        result = expressionFailureWord(plan.returnsText);
    }
    if (plan.returnsText) {
        markStringResult(rd);
    } else if (!markedAtCall) {
        unmarkStringResult(rd);
    }
    return result;
}

}  // namespace tarnwick
