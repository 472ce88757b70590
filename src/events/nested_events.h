// Events nest: a choice's event may show its menu again, and that display's choice runs its own
// events inside the outer trigger, before the host tries the outer trigger's remaining handlers.
// The last-event fields are the object's, one set per kind of event, so each trigger puts its own
// values in and, once its handlers have run inside another trigger of the same kind, puts that
// trigger's values back: every handler sees the event that triggered it. The outermost trigger's
// values stay, as the last event of their kind.
#pragma once

#include "contract/run_data.h"

#include <cstdint>

namespace tarnwick {

// A trigger whose handlers the host is evaluating, known for as long as it runs.
class RunningTrigger {
  public:
    RunningTrigger(RunData& rd, int32_t condition);
    ~RunningTrigger();
    RunningTrigger(const RunningTrigger&) = delete;
    RunningTrigger& operator=(const RunningTrigger&) = delete;

    // Whether the object still lives and a trigger of the same condition on it runs further out,
    // whose handlers are still to be tried with its own values.
    bool enclosedBySameEvent() const;

  private:
    friend void endRunningTriggersOf(const RunData& rd);

    const RunData* object_;  // null once the object has ended
    int32_t condition_;
    RunningTrigger* enclosing_;
};

// The object's end: the triggers running on it write nothing into its record afterwards.
void endRunningTriggersOf(const RunData& rd);

// The host's trigger, with the thread error value kept around it.
void triggerKeepingThreadError(RunData& rd, int32_t condition);

// Triggers `condition` with the event's values in their fields. `swapWithFields(values)` swaps the
// values with the fields of the event's kind; the values made before the trigger are the ones the
// handlers see, and those the fields held before come back after it when an enclosing trigger of
// the same kind waits for them. The events' failing actions leave the thread error value as it was,
// for the code the message interrupted (a display, inside TrackPopupMenuEx).
template <typename Values, typename SwapWithFields>
void triggerWithOwnValues(RunData& rd, int32_t condition, Values values, SwapWithFields swapWithFields) {
    swapWithFields(values);
    const RunningTrigger running(rd, condition);
    triggerKeepingThreadError(rd, condition);
    if (running.enclosedBySameEvent()) {
        swapWithFields(values);
    }
}

}  // namespace tarnwick
