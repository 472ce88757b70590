#include "scenario_error.h"

#include "text.h"

namespace tarnwick::play {

// A message stays on one line, whatever the wrong input held.
ScenarioError::ScenarioError(const std::string& file, Where where, const std::string& message)
    : std::runtime_error(file + ":" + std::to_string(where.line) + ":" + std::to_string(where.column) + ": " +
                         withControlsEscaped(message)),
      where_(where) {}

}  // namespace tarnwick::play
