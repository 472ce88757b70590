#include "store/extras/extras_process.h"

#include "store/process.h"

namespace tarnwick {

ExtrasProcess& extrasProcess() {
    ProcessRecord& record = *processRecord();
    if (!record.extras) {
        record.extras = new ExtrasProcess;
    }
    return *record.extras;
}

ExtrasProcess* extrasProcessIfMade() {
    ProcessRecord* record = processRecord();
    return record ? record->extras : nullptr;
}

void releaseExtrasProcessWhenEmpty() {
    ProcessRecord* record = processRecord();
    const ExtrasProcess* extras = record ? record->extras : nullptr;
    if (extras && !extras->shortcutHook && !extras->stayOpenHook && extras->stayOpenMenus.empty() &&
        extras->takenChoices.empty() && !extras->choicesTimer && extras->tooltipWindows.empty()) {
        delete record->extras;
        record->extras = nullptr;
    }
}

}  // namespace tarnwick
