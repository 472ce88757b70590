// The error ACEs: the condition that every report raises, and the text of the last code (the code
// itself is the registration's field form, RunData's lastError).
#pragma once

#include "contract/run_data.h"

#include <cstdint>

namespace tarnwick {

bool onError(RunData& rd, int32_t code);
const char* errorString(RunData& rd);

}  // namespace tarnwick
