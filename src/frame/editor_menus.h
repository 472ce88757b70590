// The editor's three ACE menus: each tree is written once as data and handed to the host as a
// fresh copy.
#pragma once

#include "frame/registry.h"

#include <windows.h>

namespace tarnwick {

// A new popup menu holding a copy of the kind's tree; the caller owns it. Null when Windows
// fails to make the whole copy (nothing is left behind then).
HMENU newAceMenu(AceKind kind);

}  // namespace tarnwick
