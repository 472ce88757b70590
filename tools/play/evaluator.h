// Works out the values of a scenario on a live object: literals, the object's expressions called
// through the host with their arguments, integer arithmetic with 32-bit wrap-around (as the
// host's own), and texts joined with +, an integer joining a text as its decimal digits.
#pragma once

#include "hosted_object.h"
#include "scenario.h"

#include <string>

namespace tarnwick::play {

// ScenarioError for a division or remainder by zero, at the operator.
host::Value evaluate(const Expr& expr, host::HostedObject& object, const std::string& file);

// The values as the log shows them: 10, "Open" (quoted as a scenario writes texts).
std::string describe(const host::Value& value);

}  // namespace tarnwick::play
