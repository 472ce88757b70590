// How a registration turns a routine into the entry that the host calls, and the registrations
// themselves (one per ACE, in frame/ace_tables.cpp).
//
// A routine declares its parameters in its signature, in the order of its parameter list
// (frame/param_reading.h). Its entry is a thin function of its own that hands the guard of its
// kind (ace_entry.cpp) the host parameters the signature reads: the guard reads them all, in order,
// then the call of the routine's signature gives each of the routine's parameters its values and
// finds what they name. When something is not found, an action's report has been made and a
// condition answers false, an expression -1 or the empty string, without running the routine. No
// exception crosses into the host.
#pragma once

#include "contract/compiler.h"
#include "contract/host_services.h"
#include "frame/param_reading.h"
#include "frame/registry.h"

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>

namespace tarnwick {

struct CallPlan;

// What is left of one ACE's call once the guard has read its host parameters: give the routine its
// values and find what they name, then run it. Gives the word the host gets (a condition's 1 or 0).
using PlannedCall = int32_t (*)(RunData& rd, ParamValues::Read& read, const CallPlan& plan);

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

// The functions below are of this file's own (static): a function template of external linkage
// gets a section of its own and, with it, an unwind-table header of its own (24 bytes), where these
// share the one of the file that makes the tables.

template <typename T>
using Reading = ParamReading<std::remove_cvref_t<T>>;

template <typename T>
using Taken = decltype(Reading<T>::take(std::declval<ParamValues&>()));

template <typename T>
concept Resolves = requires(RunData& rd, const Taken<T>& value) {
    Reading<T>::resolve(rd, value, Unresolved::Quiet);
};

// What the routine is given for one parameter: the values it took or, for one that names
// something, what is found there, nothing when nothing is. Once a parameter names nothing, the
// later ones are not looked for, so an action makes one report at most.
template <typename T, Unresolved U>
static decltype(auto) find(RunData& rd, const Taken<T>& value, bool& allFound) {
    if constexpr (Resolves<T>) {
        using Resolved = decltype(Reading<T>::resolve(rd, value, U));
        if (!allFound) {
            return Resolved{};
        }
        Resolved found = Reading<T>::resolve(rd, value, U);
        allFound = found.has_value();
        return found;
    } else {
        return value;
    }
}

template <typename T>
using Found = decltype(find<T, Unresolved::Quiet>(std::declval<RunData&>(),
                                                  std::declval<const Taken<T>&>(),
                                                  std::declval<bool&>()));

template <typename T>
static const T& routineArgument(const std::optional<T>& found) {
    return *found;
}
template <typename T>
static const T& routineArgument(const T& taken) {
    return taken;
}

inline int32_t resultWord(int32_t value) {
    return value;
}
inline int32_t resultWord(const char* text) {
    return static_cast<int32_t>(reinterpret_cast<uintptr_t>(text));
}
inline int32_t resultWord(bool answer) {
    return answer ? 1 : 0;
}

// A plan with its routine.
template <typename Fn>
struct RoutinePlan : CallPlan {
    Fn routine;
};

// Finds what the parameters name, in their order, and runs the routine: its answer as the word the
// host gets, or the failure answer of its kind when something was not found. An action gives
// nothing back and reports what is not found; a condition answers true or false (1 or 0), an
// expression an integer or a text (-1 or the empty text).
template <typename R, typename... Args, size_t... I>
static int32_t runRoutine(RunData& rd,
                          [[maybe_unused]] const std::tuple<Taken<Args>...>& taken,
                          R (*routine)(RunData&, Args...),
                          std::index_sequence<I...>) {
    [[maybe_unused]] constexpr Unresolved unresolved = std::is_void_v<R> ? Unresolved::Report : Unresolved::Quiet;
    [[maybe_unused]] bool allFound = true;
    // A braced list is evaluated left to right, so the parameters are found in their order.
    [[maybe_unused]] const std::tuple<Found<Args>...> found{
        find<Args, unresolved>(rd, std::get<I>(taken), allFound)...};
    if (!allFound) {
        return std::is_void_v<R> || std::is_same_v<R, bool> ? 0 : expressionFailureWord(std::is_same_v<R, const char*>);
    }
    if constexpr (std::is_void_v<R>) {
        routine(rd, routineArgument(std::get<I>(found))...);
        return 0;
    } else {
        return resultWord(routine(rd, routineArgument(std::get<I>(found))...));
    }
}

// The call of every routine of the signature `R (RunData&, Args...)`: gives every parameter its
// values in order (a braced list is evaluated left to right), then finds what they name and runs
// the routine. The values are handed out from an object of this call's own, whose places the
// compiler sees, so that each take is a read at a known place.
template <typename R, typename... Args>
static int32_t callRoutine(RunData& rd, ParamValues::Read& read, const CallPlan& plan) {
    [[maybe_unused]] ParamValues in(read);
    const std::tuple<Taken<Args>...> taken{Reading<Args>::take(in)...};
    return runRoutine(rd, taken, static_cast<const RoutinePlan<R (*)(RunData&, Args...)>&>(plan).routine,
                      std::index_sequence_for<Args...>{});
}

// Only routines of the form below can be registered.
template <typename Fn>
struct Signature {
    static_assert(sizeof(Fn) == 0, "a routine takes RunData& first, then its parameters in the order of the list");
};

// A routine's signature `R (RunData&, Args...)`: the host parameters its arguments take.
template <typename R, typename... Args>
struct Signature<R (*)(RunData&, Args...)> {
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
};

template <auto F>
using Routine = Signature<decltype(F)>;

template <typename Fn>
constexpr bool returnsText = std::is_same_v<typename Signature<Fn>::Result, const char*>;

template <typename R, typename... Args>
static constexpr PlannedCall callOf(R (*)(RunData&, Args...)) {
    return &callRoutine<R, Args...>;
}

// One ACE's plan: its routine with the call of the routine's signature.
template <auto F>
static constexpr RoutinePlan<decltype(F)> kPlan{
    {callOf(F), Routine<F>::textPlaces(), static_cast<uint8_t>(Routine<F>::paramCount), returnsText<decltype(F)>},
    F};

template <auto F>
static int32_t TARNWICK_STDCALL conditionEntry(RunData* rd, int32_t, int32_t) {
    return runCondition(*rd, kPlan<F>);
}

template <auto F>
static int32_t TARNWICK_STDCALL actionEntry(RunData* rd, int32_t, int32_t) {
    return runAction(*rd, kPlan<F>);
}

template <auto F>
static int32_t TARNWICK_STDCALL expressionEntry(RunData* rd, int32_t paramId) {
    return runExpression(*rd, paramId, kPlan<F>);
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
