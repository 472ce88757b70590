// The error ACEs: the routines of error_handling.cpp.
#pragma once

#include "contract/host_services.h"

#include <cstdint>

namespace tarnwick {

bool onError(RunData& rd, Parameters& in);
int32_t errorNumber(RunData& rd, Parameters& in);
const char* errorString(RunData& rd, Parameters& in);

}  // namespace tarnwick
