// Plays a parsed scenario on the emulated host: makes the object, registers every on event as a
// handler of its triggered condition, runs the start events, plays the input on the timer, and
// pumps the main window's messages until the input has ended and no menu is open. Everything
// that happens is written to the log.
#pragma once

#include "emulated_host.h"
#include "play_log.h"
#include "scenario.h"

#include <functional>
#include <string>

namespace tarnwick::play {

struct PlayOptions {
    std::string screenshotDir;  // where screenshot files with a relative name go; empty: as given
    // When the play has not ended after this time, a FAULT line names the lines still running
    // (the play's thread may be blocked inside a Windows call), and then atTimeLimit runs on the
    // time limit's thread; when it is empty, the end line is written and the process ends with
    // exit status 1.
    unsigned timeLimitMs = 60000;
    std::function<void()> atTimeLimit;
    bool parkPointer = true;  // the pointer starts in the screen's corner (off for plays beside other programs)
};

struct PlayResult {
    int expectationsMet = 0;
    int expectationsFailed = 0;
    int faults = 0;  // a failed screenshot, a division by zero, a menu the player had to close, the time limit

    bool ok() const { return expectationsFailed == 0 && faults == 0; }
};

PlayResult playScenario(const Scenario& scenario, host::EmulatedHost& host, PlayLog& log, const PlayOptions& options);

}  // namespace tarnwick::play
