// How a routine's parameters are read and what they name is found, in one place. A routine
// declares its parameters in its C++ signature, in the order of its parameter list. Its entry
// (frame/ace_entry.h) has every host parameter of the call read first, in order (ParamValues);
// then each of the routine's parameters takes its values from them in turn, and those that name
// something are found in the store, in their order, before the routine runs.
//
// A routine's signature may take int32_t, const std::string&, std::string_view, POINT, RECT,
// MenuTarget and StoredMenu& (store/store.h), StoredPopup, StoredMenuBar, NewMenuName, ItemAt and
// ItemAtNonZeroByPosition (store/targets.h), DisplayOptions (actions/popup.h) and RadioGroupItem
// (actions/item_state.h). The types stay where the routines see them; a new type gets its
// ParamReading here.
//
// The host's texts are valid only until the routine runs an event (the application's events read
// parameters of their own): a text the routine keeps or uses after a report or a trigger is a
// copy (const std::string&, NewMenuName); the names that only find a menu before the routine runs
// (MenuTarget, StoredMenu&, StoredPopup, StoredMenuBar), and the texts of a routine that runs no
// event and only compares them (std::string_view: the conditions), are read in place.
#pragma once

#include "actions/item_state.h"
#include "actions/popup.h"
#include "contract/host_services.h"
#include "contract/run_data.h"
#include "store/store.h"
#include "store/targets.h"

#include <windows.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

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

// The host parameters of one call, handed out to the routine's parameters in the order they were
// read: integer() and text() give the next value. The guard reads them all first (Read) and holds
// them for the call; the call of the routine's signature hands them out.
class ParamValues {
  public:
    // Every host parameter of the call, read in order before anything else runs (readParams): the
    // integers and the pointers to the host's texts by their place. `count` parameters, bit k of
    // `textPlaces` set for a text in place k; an expression's are read with its paramId.
    class Read {
      public:
        Read(RunData& rd, std::optional<int32_t> expressionParamId, size_t count, uint16_t textPlaces) {
            if (count != 0) {
                readParams(rd, expressionParamId, count, textPlaces, words_.data());
            }
        }

      private:
        friend class ParamValues;
        // Left unset, since this is made for every call: only the places read are written.
        std::array<uint32_t, kMostParams> words_;
        // Copies of the texts that the routine keeps, made as its parameters take them (keptText),
        // before anything is found or run.
        std::optional<std::array<std::string, kMostTexts>> kept_;
    };

    // Made by the call on its own stack, so that the compiler sees every place it hands out.
    explicit ParamValues(Read& read) : read_(read) {}

    int32_t integer() { return static_cast<int32_t>(read_.words_[place_++]); }
    // The host's own text.
    const char* text() {
        ++texts_;
        return reinterpret_cast<const char*>(static_cast<uintptr_t>(read_.words_[place_++]));
    }
    // A copy of it, which the call keeps until the routine returns.
    const std::string& keptText();

  private:
    Read& read_;
    size_t place_ = 0;
    size_t texts_ = 0;  // the texts handed out so far
};

// How a parameter type is read: `kinds` are the host parameters it takes, in order, and `take`
// takes their values (a group in braces, which C++ evaluates from left to right). A type that names
// something to find also has `resolve(RunData&, const <what take gives>&, Unresolved)`, which gives
// what the routine receives, or nothing when nothing is found (after the report, for an action).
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
    static int32_t take(ParamValues& in) { return in.integer(); }
};

// A text the routine keeps: a copy.
template <>
struct ParamReading<std::string> {
    static constexpr std::array kinds{ParamKind::Text};
    static const std::string& take(ParamValues& in) { return in.keptText(); }
};

// A text compared in place by a routine that runs no event.
template <>
struct ParamReading<std::string_view> {
    static constexpr std::array kinds{ParamKind::Text};
    static std::string_view take(ParamValues& in) { return in.text(); }
};

// A point: x, then y.
template <>
struct ParamReading<POINT> {
    static constexpr std::array kinds = integerKinds<2>();
    static POINT take(ParamValues& in) { return POINT{in.integer(), in.integer()}; }
};

// A rectangle's sides: left, top, right, bottom.
template <>
struct ParamReading<RECT> {
    static constexpr std::array kinds = integerKinds<4>();
    static RECT take(ParamValues& in) { return RECT{in.integer(), in.integer(), in.integer(), in.integer()}; }
};

template <>
struct ParamReading<DisplayOptions> {
    static constexpr std::array kinds = integerKinds<8>();
    static DisplayOptions take(ParamValues& in) {
        return DisplayOptions{in.integer(), in.integer(), in.integer(), in.integer(),
                              in.integer(), in.integer(), in.integer(), in.integer()};
    }
};

// An item and its Position Method, addressed by the routine's rule.
template <PositionMethodRule Rule>
struct ParamReading<AddressedItem<Rule>> {
    static constexpr std::array kinds = integerKinds<2>();
    static AddressedItem<Rule> take(ParamValues& in) {
        const int32_t item = in.integer();
        const int32_t positionMethod = in.integer();
        return AddressedItem<Rule>{addressItem(item, positionMethod, Rule)};
    }
};

// The item, the first and the last of its group, then the Position Method of all three.
template <>
struct ParamReading<RadioGroupItem> {
    static constexpr std::array kinds = integerKinds<4>();
    static RadioGroupItem take(ParamValues& in) {
        const int32_t item = in.integer();
        const int32_t first = in.integer();
        const int32_t last = in.integer();
        const int32_t positionMethod = in.integer();
        return RadioGroupItem{addressItem(item, positionMethod), first, last};
    }
};

// "Menu" and "Submenu of Menu": the stored menu's own menu for an empty submenu name, otherwise its
// named submenu's (resolveMenu); error 2 when either is not found.
struct MenuNames {
    const char* menu;
    const char* submenu;
};

// Error 2 for an action whose menu or submenu is not found (after which its routine does not run).
void reportMenuNotFound(RunData& rd);

template <>
struct ParamReading<MenuTarget> {
    static constexpr std::array kinds{ParamKind::Text, ParamKind::Text};
    static MenuNames take(ParamValues& in) { return MenuNames{in.text(), in.text()}; }
    static std::optional<MenuTarget> resolve(RunData& rd, const MenuNames& names, Unresolved unresolved) {
        std::optional<MenuTarget> target = resolveMenu(rd, names.menu, names.submenu);
        if (!target && unresolved == Unresolved::Report) {
            reportMenuNotFound(rd);
        }
        return target;
    }
};

// A stored menu named alone: the first record of that name (findStoredMenu), error 2 when there is
// none; for a routine that takes it only of one kind, then error 1 (kWrongMenuKind) when that
// record is of the other kind.
StoredMenu* findStoredMenuOrReport(RunData& rd, const char* name, std::optional<MenuKind> kind, Unresolved unresolved);

template <>
struct ParamReading<StoredMenu> {
    static constexpr std::array kinds{ParamKind::Text};
    static const char* take(ParamValues& in) { return in.text(); }
    static std::optional<std::reference_wrapper<StoredMenu>> resolve(RunData& rd,
                                                                     const char* name,
                                                                     Unresolved unresolved) {
        StoredMenu* stored = findStoredMenuOrReport(rd, name, std::nullopt, unresolved);
        return stored ? std::optional(std::ref(*stored)) : std::nullopt;
    }
};

template <MenuKind Kind>
struct ParamReading<StoredOfKind<Kind>> {
    static constexpr std::array kinds{ParamKind::Text};
    static const char* take(ParamValues& in) { return in.text(); }
    static std::optional<StoredOfKind<Kind>> resolve(RunData& rd, const char* name, Unresolved unresolved) {
        StoredMenu* stored = findStoredMenuOrReport(rd, name, Kind, unresolved);
        return stored ? std::optional(StoredOfKind<Kind>{stored}) : std::nullopt;
    }
};

// A new menu's name: free, or reported (nameIsFreeOrReport) for an action.
bool newMenuNameIsFree(RunData& rd, const std::string& name, Unresolved unresolved);

// The name is a copy: the routine stores it after its own reports.
template <>
struct ParamReading<NewMenuName> {
    static constexpr std::array kinds{ParamKind::Text};
    static NewMenuName take(ParamValues& in) { return NewMenuName{in.keptText()}; }
    static std::optional<NewMenuName> resolve(RunData& rd, const NewMenuName& name, Unresolved unresolved) {
        return newMenuNameIsFree(rd, name.text, unresolved) ? std::optional(name) : std::nullopt;
    }
};

}  // namespace tarnwick
