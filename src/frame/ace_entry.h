// How a registration turns a plain routine into the entry that the host calls: every entry runs
// its routine through one guard, so that no exception crosses into the host.
#pragma once

#include "contract/compiler.h"
#include "contract/host_services.h"
#include "frame/registry.h"
#include "store/errors.h"

#include <initializer_list>
#include <new>
#include <type_traits>

namespace tarnwick {

using ConditionRoutine = bool (*)(RunData& rd, Parameters& in);
using ActionRoutine = void (*)(RunData& rd, Parameters& in);
using IntegerExpression = int32_t (*)(RunData& rd, Parameters& in);
using StringExpression = const char* (*)(RunData& rd, Parameters& in);

namespace detail {

// An action that runs out of memory reports it like any failure; anything else that escapes a
// routine is a fault of ours and is reported as such rather than taken down with the host.
inline void reportEscapedFailure(RunData& rd, bool outOfMemory) noexcept {
    try {
        reportError(rd, outOfMemory ? ERROR_NOT_ENOUGH_MEMORY : ERROR_INTERNAL_ERROR);
    } catch (...) {
    }
}

inline int32_t resultWord(int32_t value) {
    return value;
}
inline int32_t resultWord(const char* text) {
    return static_cast<int32_t>(reinterpret_cast<uintptr_t>(text));
}

}  // namespace detail

template <ConditionRoutine F>
int32_t TARNWICK_STDCALL conditionEntry(RunData* rd, int32_t, int32_t) {
    try {
        Parameters in = Parameters::forCondition(*rd);
        return F(*rd, in) ? 1 : 0;
    } catch (...) {
        return 0;
    }
}

template <ActionRoutine F>
int32_t TARNWICK_STDCALL actionEntry(RunData* rd, int32_t, int32_t) {
    try {
        Parameters in = Parameters::forAction(*rd);
        F(*rd, in);
    } catch (const std::bad_alloc&) {
        detail::reportEscapedFailure(*rd, true);
    } catch (...) {
        detail::reportEscapedFailure(*rd, false);
    }
    return 0;
}

template <auto F>
int32_t TARNWICK_STDCALL expressionEntry(RunData* rd, int32_t paramId) {
    constexpr bool returnsText = std::is_same_v<decltype(F), StringExpression>;
    const OuterExpressionReads outerReads(*rd);
    // An expression nested in a parameter marks its own string result in the same flags word; an
    // integer result leaves the mark as the host gave it for this call.
    const bool markedAtCall = stringResultMarked(*rd);
    try {
        Parameters in = Parameters::forExpression(*rd, paramId);
        auto result = F(*rd, in);
        if constexpr (returnsText) {
            markStringResult(*rd);
        } else if (!markedAtCall) {
            unmarkStringResult(*rd);
        }
        return detail::resultWord(result);
    } catch (...) {
        if constexpr (returnsText) {
            markStringResult(*rd);
            return detail::resultWord(kEmptyText);
        }
        if (!markedAtCall) {
            unmarkStringResult(*rd);
        }
        return -1;
    }
}

// Registrations, one per ACE, in the order of its index.
template <ConditionRoutine F>
AceInfo condition(uint16_t flags, const char* display, std::initializer_list<ParamSpec> params) {
    AceInfo info = makeAceInfo(params, display, flags);
    info.conditionRoutine = &conditionEntry<F>;
    return info;
}

template <ActionRoutine F>
AceInfo action(const char* display, std::initializer_list<ParamSpec> params) {
    AceInfo info = makeAceInfo(params, display, 0);
    info.actionRoutine = &actionEntry<F>;
    return info;
}

template <auto F>
AceInfo expression(const char* keyword, std::initializer_list<ParamSpec> params) {
    static_assert(std::is_same_v<decltype(F), IntegerExpression> || std::is_same_v<decltype(F), StringExpression>);
    constexpr bool returnsText = std::is_same_v<decltype(F), StringExpression>;
    AceInfo info = makeAceInfo(params, keyword, returnsText ? kStringResult : 0);
    info.expressionRoutine = &expressionEntry<F>;
    return info;
}

}  // namespace tarnwick
