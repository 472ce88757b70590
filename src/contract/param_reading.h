// How a routine's parameters are read. A routine declares them in its C++ signature, in the order
// of its parameter list, with the types below, the group types of store/targets.h and those of its
// family's header; its entry (frame/ace_entry.h) reads them all, in that order, and finds what they
// name before the routine runs. A type names its host parameters with `kinds`, so the registration
// gives only their titles.
#pragma once

#include "contract/host_services.h"

#include <windows.h>

#include <array>
#include <cstdint>
#include <string>

namespace tarnwick {

// The two kinds of host parameter; the host's type code follows from the kind of ACE.
enum class ParamKind : uint8_t { Integer, Text };

// What happens when a parameter names nothing (a menu that is not stored, a name that is taken):
// an action reports the failure and its routine does not run; a condition answers false and an
// expression its failure value (-1, or the empty string), without a report.
enum class Unresolved : uint8_t { Report, Quiet };

// How a parameter type is read: `kinds` are the host parameters it takes, in order, and `read`
// reads them (a group in braces, which C++ evaluates from left to right). A type that names
// something to find also has `resolve(RunData&, const <what read gives>&, Unresolved)`, which gives
// a pointer or an optional, empty when nothing is found (after the report, for an action).
template <typename T>
struct ParamReading;

template <>
struct ParamReading<int32_t> {
    static constexpr std::array kinds{ParamKind::Integer};
    static int32_t read(Parameters& in) { return in.integer(); }
};

template <>
struct ParamReading<std::string> {
    static constexpr std::array kinds{ParamKind::Text};
    static std::string read(Parameters& in) { return in.text(); }
};

// A point: x, then y.
template <>
struct ParamReading<POINT> {
    static constexpr std::array kinds{ParamKind::Integer, ParamKind::Integer};
    static POINT read(Parameters& in) { return POINT{in.integer(), in.integer()}; }
};

// A rectangle's sides: left, top, right, bottom.
template <>
struct ParamReading<RECT> {
    static constexpr std::array kinds{ParamKind::Integer, ParamKind::Integer, ParamKind::Integer, ParamKind::Integer};
    static RECT read(Parameters& in) { return RECT{in.integer(), in.integer(), in.integer(), in.integer()}; }
};

}  // namespace tarnwick
