// Found through the second folder given; its include of first.h through the first.
#pragma once

#include "first.h"
