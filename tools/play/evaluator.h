// Works out the values of a scenario on a live object: literals, the object's expressions called
// through the host with their arguments, integer arithmetic with 32-bit wrap-around (as the
// host's own), and texts joined with +, an integer joining a text as its decimal digits.
#pragma once

#include "hosted_object.h"
#include "scenario.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tarnwick::play {

// Told of every expression of the object called while a value is worked out, with its arguments.
using CallSeen = std::function<void(const Expr& call, const std::vector<host::Value>& args, const host::Value& result)>;

// ScenarioError for a division or remainder by zero, at the operator.
host::Value evaluate(const Expr& expr, host::HostedObject& object, const std::string& file, const CallSeen& seen = {});

// Whether the values, of one kind, compare as asked.
bool compare(Comparison comparison, const host::Value& left, const host::Value& right);
const char* comparisonSymbol(Comparison comparison);  // "<>"

// The values as the log shows them: 10, "Open" (quoted as a scenario writes texts, in UTF-8).
std::string describe(const host::Value& value);

// A call as the log shows it: ItemRectLeft("Tour", "", 9).
std::string describeCall(const Expr& call, const std::vector<host::Value>& args);

}  // namespace tarnwick::play
