// How a routine's parameters are read. A routine declares them in its C++ signature, in the order
// of its parameter list, with the types below, the group types of store/targets.h and those of its
// family's header. Its entry (frame/ace_entry.h) has every host parameter read first, in order, by
// one shared reader (ReadParams), then gives each of the routine's parameters its own values
// (ParamCursor) and finds what they name, before the routine runs. A type names its host
// parameters with `kinds`, so the registration gives only their titles.
#pragma once

#include "contract/host_services.h"

#include <windows.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace tarnwick {

// The two kinds of host parameter; the host's type code follows from the kind of ACE.
enum class ParamKind : uint8_t { Integer, Text };

// What happens when a parameter names nothing (a menu that is not stored, a name that is taken):
// an action reports the failure and its routine does not run; a condition answers false and an
// expression its failure value (-1, or the empty string), without a report.
enum class Unresolved : uint8_t { Report, Quiet };

// The most host parameters an ACE takes (Display Popup Menu's twelve), and the most texts.
constexpr size_t kMostParams = 12;
constexpr size_t kMostTexts = 4;

// The host parameters of one call, read in order, before anything else runs: the integers by their
// place, the texts (copies: the host's texts are valid only during the routine, and the routine's
// events read parameters of their own) in their order. Only the places read are written.
class ReadParams {
  public:
    ReadParams(Parameters& in, size_t count, uint16_t textPlaces);  // bit k of textPlaces: a text in place k

    int32_t integer(size_t place) const { return integers_[place]; }
    const std::string& text(size_t ordinal) const { return texts_[ordinal]; }

  private:
    // Left unset, since this is made for every call: each place is written before it is read, and
    // only the places read are written.
    std::array<int32_t, kMostParams> integers_;
    std::array<std::string, kMostTexts> texts_;
};

// Hands out the values of a ReadParams in the order they were read.
class ParamCursor {
  public:
    explicit ParamCursor(const ReadParams& read) : read_(read) {}

    int32_t integer() { return read_.integer(place_++); }
    const std::string& text() {
        ++place_;
        return read_.text(text_++);
    }

  private:
    const ReadParams& read_;
    size_t place_ = 0;
    size_t text_ = 0;
};

// How a parameter type is read: `kinds` are the host parameters it takes, in order, and `take`
// takes their values (a group in braces, which C++ evaluates from left to right). A type that names
// something to find also has `resolve(RunData&, const <what take gives>&, Unresolved)`, which gives
// a pointer or an optional, empty when nothing is found (after the report, for an action).
template <typename T>
struct ParamReading;

template <size_t N>
constexpr std::array<ParamKind, N> integerKinds() {
    std::array<ParamKind, N> kinds{};
    kinds.fill(ParamKind::Integer);
    return kinds;
}

template <>
struct ParamReading<int32_t> {
    static constexpr std::array kinds{ParamKind::Integer};
    static int32_t take(ParamCursor& in) { return in.integer(); }
};

template <>
struct ParamReading<std::string> {
    static constexpr std::array kinds{ParamKind::Text};
    static const std::string& take(ParamCursor& in) { return in.text(); }
};

// A point: x, then y.
template <>
struct ParamReading<POINT> {
    static constexpr std::array kinds = integerKinds<2>();
    static POINT take(ParamCursor& in) { return POINT{in.integer(), in.integer()}; }
};

// A rectangle's sides: left, top, right, bottom.
template <>
struct ParamReading<RECT> {
    static constexpr std::array kinds = integerKinds<4>();
    static RECT take(ParamCursor& in) { return RECT{in.integer(), in.integer(), in.integer(), in.integer()}; }
};

}  // namespace tarnwick
