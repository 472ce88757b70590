#include "events/nested_events.h"

#include "contract/host_services.h"
#include "platform/win32.h"
#include "store/process.h"

namespace tarnwick {
namespace {

// The innermost trigger that runs, on the host's one thread, is the process's (a trigger runs for a
// living object, so there is a record); each one links to the one it runs in.
RunningTrigger*& innermostTrigger() {
    return processRecord()->innermostTrigger;
}

}  // namespace

RunningTrigger::RunningTrigger(RunData& rd, int32_t condition)
    : object_(&rd), condition_(condition), enclosing_(innermostTrigger()) {
    innermostTrigger() = this;
}

RunningTrigger::~RunningTrigger() {
    innermostTrigger() = enclosing_;
    if (!enclosing_) {
        endProcessRecordWhenIdle();  // the object may have ended inside its own event
    }
}

bool RunningTrigger::enclosedBySameEvent() const {
    if (!object_) {
        return false;
    }
    for (const RunningTrigger* outer = enclosing_; outer; outer = outer->enclosing_) {
        if (outer->object_ == object_ && outer->condition_ == condition_) {
            return true;
        }
    }
    return false;
}

void endRunningTriggersOf(const RunData& rd) {
    for (RunningTrigger* running = innermostTrigger(); running; running = running->enclosing_) {
        if (running->object_ == &rd) {
            running->object_ = nullptr;
        }
    }
}

void triggerKeepingThreadError(RunData& rd, int32_t condition) {
    const ThreadErrorKeeper keeper;
    triggerCondition(rd, condition);
}

}  // namespace tarnwick
