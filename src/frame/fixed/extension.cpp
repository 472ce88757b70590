// The default build has no extras: the fixed vocabulary alone, and no hook.
#include "store/extension.h"

namespace tarnwick {

const ExtensionHooks kExtension{};

}  // namespace tarnwick
