#include "second.h"

#include "missing.h"
#include "third.h"
