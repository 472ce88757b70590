#include "store/extras/extras_object.h"

namespace tarnwick {

ExtrasObject& extrasOf(const RunData& rd) {
    return *rd.side->extras;
}

void makeExtrasOf(ObjectSide& side) {
    side.extras = new ExtrasObject;
}

void releaseExtrasOf(RunData& rd) noexcept {
    delete rd.side->extras;
    rd.side->extras = nullptr;
}

}  // namespace tarnwick
