// Reads a scenario file into a Scenario, resolving every title and keyword through the DLL's
// vocabulary (its editor menus and info entries) and checking every value's kind. Wrong input
// throws ScenarioError with the file, line and column; nothing is run before the whole file has
// been read. The language is described in docs/scenarios.md.
#pragma once

#include "library.h"
#include "scenario.h"

#include <string>
#include <string_view>

namespace tarnwick::play {

Scenario parseScenario(const std::string& file, std::string_view text, const host::Vocabulary& vocabulary);

}  // namespace tarnwick::play
