// A unit of the include cycle that tests/include_cycles.cmake must name.
#pragma once

#include "second.h"
