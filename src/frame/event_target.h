// The object for which WindowProc handles the main window's menu messages: the most recently
// created one, or none.
#pragma once

#include "contract/run_data.h"

namespace tarnwick {

RunData* eventTarget();

}  // namespace tarnwick
