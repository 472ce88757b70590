// How a registration turns a routine into the entry that the host calls, and the registrations
// themselves (one per ACE, in frame/ace_tables.cpp).
//
// A routine declares its parameters in its signature, in the order of its parameter list
// (contract/param_reading.h). Its entry is a thin function of its own that hands the guard of its
// kind (ace_entry.cpp) the host parameters the signature reads: the guard reads them all, in order,
// then the entry gives each of the routine's parameters its values and finds what they name
// (store/targets.h). When something is not found, an action's report has been made and a condition
// answers false, an expression -1 or the empty string, without running the routine. No exception
// crosses into the host.
#pragma once

#include "contract/compiler.h"
#include "contract/param_reading.h"
#include "frame/registry.h"

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>

namespace tarnwick {

struct CallPlan;

// What is left of one ACE's call once the guard has read its host parameters: give the routine its
// values and find what they name, then run it. Gives the word the host gets (a condition's 1 or 0).
using PlannedCall = int32_t (*)(RunData& rd, const ReadParams& read, const CallPlan& plan);

// What the guard of its kind needs to run one ACE: the `count` host parameters it reads (bit k of
// `textPlaces` set for a text in place k), and the call of its routine's signature, which is shared
// by every routine of that signature and takes the routine from the plan (RoutinePlan below).
struct CallPlan {
    PlannedCall call;
    uint16_t textPlaces;
    uint8_t count;
    bool returnsText;  // an expression's result is a text
};

// The guards, one per kind: each reads the plan's host parameters in order, then makes its call. An
// action that runs out of memory reports error 8, and anything else that escapes it error 1359; a
// condition answers 0; an expression gives its failure value. An expression keeps the outer
// expression's reader when it is nested in its parameter, marks a string result, and leaves the
// mark as the host gave it for an integer.
int32_t runCondition(RunData& rd, const CallPlan& plan) noexcept;
int32_t runAction(RunData& rd, const CallPlan& plan) noexcept;
int32_t runExpression(RunData& rd, int32_t paramId, const CallPlan& plan) noexcept;

// What an expression gives when its parameters name nothing or its routine fails: the empty text
// or -1.
inline int32_t expressionFailureWord(bool returnsText) {
    return returnsText ? static_cast<int32_t>(reinterpret_cast<uintptr_t>(kEmptyText)) : -1;
}

namespace detail {

template <typename T>
using Reading = ParamReading<std::remove_cvref_t<T>>;

template <typename T>
using Taken = decltype(Reading<T>::take(std::declval<ParamCursor&>()));

template <typename T>
concept Resolves = requires(RunData& rd, const Taken<T>& value) {
    Reading<T>::resolve(rd, value, Unresolved::Quiet);
};

// What the routine is given for one parameter, as a pointer or an optional that is empty when the
// parameter names nothing.
template <typename T>
auto find(RunData& rd, const Taken<T>& value, Unresolved unresolved) {
    if constexpr (Resolves<T>) {
        return Reading<T>::resolve(rd, value, unresolved);
    } else {
        return &value;
    }
}

template <typename T>
using Found = decltype(find<T>(std::declval<RunData&>(), std::declval<const Taken<T>&>(), Unresolved::Quiet));

inline int32_t resultWord(int32_t value) {
    return value;
}
inline int32_t resultWord(const char* text) {
    return static_cast<int32_t>(reinterpret_cast<uintptr_t>(text));
}

// Only routines of the form below can be registered.
template <typename Fn>
struct Signature {
    static_assert(sizeof(Fn) == 0, "a routine takes RunData& first, then its parameters in the order of the list");
};

// A routine's signature `R (RunData&, Args...)`: the host parameters its arguments take, and the
// call of any routine of that signature.
template <typename R, typename... Args>
struct Signature<R (*)(RunData&, Args...)> {
    using Fn = R (*)(RunData&, Args...);
    using Result = R;
    static constexpr size_t paramCount = (Reading<Args>::kinds.size() + ... + size_t{0});

    // Bit k set for a text in place k.
    static constexpr uint16_t textPlaces() {
        uint16_t bits = 0;
        size_t place = 0;
        [[maybe_unused]] const auto add = [&](const auto& kinds) {
            for (ParamKind kind : kinds) {
                if (kind == ParamKind::Text) {
                    bits = static_cast<uint16_t>(bits | (1U << place));
                }
                ++place;
            }
        };
        (add(Reading<Args>::kinds), ...);
        return bits;
    }

    // Gives every parameter its values in order, finds what they name, and runs the routine: its
    // answer as the word the host gets, or `failureAnswer` when something was not found.
    template <Unresolved U, typename Answer>
    static Answer call(RunData& rd, const ReadParams& read, Fn routine, Answer failureAnswer) {
        return callWith<U>(rd, read, routine, failureAnswer, std::index_sequence_for<Args...>{});
    }

  private:
    template <typename Value>
    static auto answer(Value result) {
        if constexpr (std::is_same_v<Value, bool>) {
            return result;
        } else {
            return resultWord(result);
        }
    }

    template <Unresolved U, typename Answer, size_t... I>
    static Answer callWith(RunData& rd, const ReadParams& read, Fn f, Answer failureAnswer, std::index_sequence<I...>) {
        [[maybe_unused]] ParamCursor cursor(read);
        // A braced list is evaluated left to right, so the parameters are taken in their order.
        [[maybe_unused]] const std::tuple<Taken<Args>...> values{Reading<Args>::take(cursor)...};
        [[maybe_unused]] std::tuple<Found<Args>...> found;
        // && stops at the first parameter that names nothing, so an action makes one report at most.
        const bool allFound =
            ((std::get<I>(found) = find<Args>(rd, std::get<I>(values), U), static_cast<bool>(std::get<I>(found))) &&
             ...);
        if (!allFound) {
            return failureAnswer;
        }
        if constexpr (std::is_void_v<R>) {
            f(rd, *std::get<I>(found)...);
            return Answer{};
        } else {
            return answer(f(rd, *std::get<I>(found)...));
        }
    }
};

template <auto F>
using Routine = Signature<decltype(F)>;

template <typename Fn>
constexpr bool returnsText = std::is_same_v<typename Signature<Fn>::Result, const char*>;

// The calls and entries below are of this file's own (static): a function template of external
// linkage gets a section of its own and, with it, an unwind-table header of its own (24 bytes),
// where these share the one of the file that makes the tables.
// A plan with its routine.
template <typename Fn>
struct RoutinePlan : CallPlan {
    Fn routine;
};

template <typename Fn>
static Fn routineOf(const CallPlan& plan) {
    return static_cast<const RoutinePlan<Fn>&>(plan).routine;
}

template <typename Fn>
static int32_t conditionCall(RunData& rd, const ReadParams& read, const CallPlan& plan) {
    return Signature<Fn>::template call<Unresolved::Quiet>(rd, read, routineOf<Fn>(plan), false) ? 1 : 0;
}

template <typename Fn>
static int32_t actionCall(RunData& rd, const ReadParams& read, const CallPlan& plan) {
    Signature<Fn>::template call<Unresolved::Report>(rd, read, routineOf<Fn>(plan), 0);
    return 0;
}

template <typename Fn>
static int32_t expressionCall(RunData& rd, const ReadParams& read, const CallPlan& plan) {
    return Signature<Fn>::template call<Unresolved::Quiet>(rd, read, routineOf<Fn>(plan),
                                                           expressionFailureWord(returnsText<Fn>));
}

// One ACE's plan: its routine with the call of the routine's signature.
template <auto F, PlannedCall Call>
static constexpr RoutinePlan<decltype(F)> kPlan{
    {Call, Routine<F>::textPlaces(), static_cast<uint8_t>(Routine<F>::paramCount), returnsText<decltype(F)>},
    F};

template <auto F>
static int32_t TARNWICK_STDCALL conditionEntry(RunData* rd, int32_t, int32_t) {
    return runCondition(*rd, kPlan<F, &conditionCall<decltype(F)>>);
}

template <auto F>
static int32_t TARNWICK_STDCALL actionEntry(RunData* rd, int32_t, int32_t) {
    return runAction(*rd, kPlan<F, &actionCall<decltype(F)>>);
}

template <auto F>
static int32_t TARNWICK_STDCALL expressionEntry(RunData* rd, int32_t paramId) {
    return runExpression(*rd, paramId, kPlan<F, &expressionCall<decltype(F)>>);
}

}  // namespace detail

// A registration as written: the ACE, and its parameter titles in place of the pointer to them
// that the tables fill in.
struct AceRegistration {
    AceDef ace;
    std::array<const char*, kMostParams> paramTitles{};
};

namespace detail {

// The registration's texts and the parameter kinds of the routine's signature.
template <auto F, typename... Titles>
constexpr AceRegistration describe(const char* title, const char* display, uint16_t flags, Titles... paramTitles) {
    static_assert((std::is_convertible_v<Titles, const char*> && ...), "parameter titles are texts");
    static_assert(sizeof...(Titles) == Routine<F>::paramCount, "one title for each parameter the routine reads");
    static_assert(Routine<F>::paramCount <= kMostParams);
    static_assert(kMostParams <= 16, "textPlaces holds one bit for each parameter");
    static_assert(std::popcount(Routine<F>::textPlaces()) <= kMostTexts);
    AceRegistration registration;
    AceDef& ace = registration.ace;
    ace.title = title;
    ace.display = display;
    ace.flags = flags;
    ace.paramCount = static_cast<uint8_t>(Routine<F>::paramCount);
    ace.textParams = Routine<F>::textPlaces();
    registration.paramTitles = {paramTitles...};
    return registration;
}

}  // namespace detail

// Registrations, one per ACE, in the order of its index. `title` is the text of its item in the
// editor's menu; the parameter titles follow, one for each host parameter the routine reads.
template <auto F, typename... Titles>
constexpr AceRegistration condition(uint16_t flags, const char* title, const char* display, Titles... paramTitles) {
    static_assert(std::is_same_v<typename detail::Routine<F>::Result, bool>, "a condition answers true or false");
    AceRegistration registration = detail::describe<F>(title, display, flags, paramTitles...);
    registration.ace.routine = &detail::conditionEntry<F>;
    return registration;
}

template <auto F, typename... Titles>
constexpr AceRegistration action(const char* title, const char* display, Titles... paramTitles) {
    static_assert(std::is_void_v<typename detail::Routine<F>::Result>, "an action gives nothing back");
    AceRegistration registration = detail::describe<F>(title, display, 0, paramTitles...);
    registration.ace.routine = &detail::actionEntry<F>;
    return registration;
}

// An expression's flags follow from its routine's result: a text or an integer.
template <auto F, typename... Titles>
constexpr AceRegistration expression(const char* title, const char* keyword, Titles... paramTitles) {
    using Result = typename detail::Routine<F>::Result;
    static_assert(std::is_same_v<Result, int32_t> || std::is_same_v<Result, const char*>,
                  "an expression gives an integer or a text");
    AceRegistration registration =
        detail::describe<F>(title, keyword, detail::returnsText<decltype(F)> ? kStringResult : 0, paramTitles...);
    registration.ace.expressionRoutine = &detail::expressionEntry<F>;
    return registration;
}

// The trivial routines, as registration forms: an expression that gives a constant, and one that
// gives a field of the object's record (a number, or a name it holds, valid until the next event of
// its kind).
template <int32_t Value>
static int32_t constantValue(RunData&) {
    return Value;
}

template <auto Field>
static auto fieldValue(RunData& rd) {
    if constexpr (std::is_same_v<std::remove_cvref_t<decltype(rd.*Field)>, std::string*>) {
        return static_cast<const char*>((rd.*Field)->c_str());
    } else {
        return static_cast<int32_t>(rd.*Field);
    }
}

template <int32_t Value>
constexpr AceRegistration constant(const char* title, const char* keyword) {
    return expression<&constantValue<Value>>(title, keyword);
}

template <auto Field>
constexpr AceRegistration field(const char* title, const char* keyword) {
    return expression<&fieldValue<Field>>(title, keyword);
}

}  // namespace tarnwick
