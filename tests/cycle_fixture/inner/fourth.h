// Outside the cycle: it includes a unit of it, and none includes it.
#pragma once

#include "third.h"
