// The default build's registrations beyond the fixed vocabulary: none (frame/ace_tables.cpp joins
// them after the fixed lists; Tarnwick with extras' are frame/extras/extension_tables.h).
#pragma once

#include "frame/ace_entry.h"

#include <array>

namespace tarnwick::extension {

constexpr std::array<AceRegistration, 0> kConditions{};
constexpr std::array<AceRegistration, 0> kActions{};
constexpr std::array<AceRegistration, 0> kExpressions{};

}  // namespace tarnwick::extension
