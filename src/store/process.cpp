/*
 * Makes the process record when the first object asks for it and deletes it once idle() finds
 * nothing that still needs it. Each processRecordOfNewObject is paired with one
 * objectOfProcessEnded, which lowers the count and then tries to end the record. If something else
 * still holds the record, a later endProcessRecordWhenIdle has to end it.
 */
#include "store/process.h"

#include "platform/win32.h"

namespace tarnwick {
namespace {

// The one record of the process and the event target: the DLL's only state that no object holds.
ProcessRecord* currentRecord = nullptr;
RunData* currentEventTarget = nullptr;

bool idle(const ProcessRecord& record) {
    const Screen& s = record.screen;
    return record.livingObjects == 0 && s.pending.empty() && s.loops == 0 && s.shown.empty() && s.activated.empty() &&
           s.displayed.empty() && !s.destroying && !record.innermostTrigger && !record.extras;
}

}  // namespace

RunData* eventTarget() {
    return currentEventTarget;
}

void setEventTarget(RunData* rd) {
    currentEventTarget = rd;
}

ProcessRecord* processRecord() {
    return currentRecord;
}

void menuMayHaveChanged() {
    if (currentRecord) {
        ++currentRecord->menuChanges;
    }
}

uint32_t menuChangeCount() {
    return currentRecord ? currentRecord->menuChanges : 0;
}

ProcessRecord& processRecordOfNewObject() {
    if (!currentRecord) {
        currentRecord = new ProcessRecord;
    }
    // Counted after the allocation, so a bad_alloc leaves no object counted.
    ++currentRecord->livingObjects;
    return *currentRecord;
}

void objectOfProcessEnded() {
    // The count stops at 0, since idle() compares with exactly 0 and would be false at -1.
    if (currentRecord && currentRecord->livingObjects > 0) {
        --currentRecord->livingObjects;
    }
    endProcessRecordWhenIdle();
}

void endProcessRecordWhenIdle() {
    if (!currentRecord || !idle(*currentRecord)) {
        return;
    }
    ProcessRecord* ended = currentRecord;
    // Cleared before the calls below, so that processRecord() gives null rather than a record
    // being taken apart.
    currentRecord = nullptr;
    if (ended->screen.timer) {
        const ThreadErrorKeeper keeper;
        KillTimer(nullptr, ended->screen.timer);
    }
    releaseListAtEnd(std::move(ended->endedObjects));
    delete ended;
}

void freeProcessRecordAtUnload() noexcept {
    delete currentRecord;
    currentRecord = nullptr;
}

}  // namespace tarnwick
