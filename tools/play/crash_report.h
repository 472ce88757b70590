// What the player says when it crashes: the exception by its name when it is a common one, and the
// line of the scenario that was running.
#pragma once

#include "running_lines.h"

#include <windows.h>

#include <string>

namespace tarnwick::play {

// "tarnwick-play: crashed with a stack overflow (exception 0xC00000FD at 0x00401000) while
// x.scenario:3:5 was running: ...", ending in a line break; `running` is empty when no line is known.
std::string crashMessage(DWORD code, const void* address, const std::string& running);

// The same for a call of abort().
std::string abortMessage(const std::string& running);

// Reports an unhandled exception, an assertion that fails inside Wine and a call of abort() on
// standard error and ends the process with the status.
void reportCrashes(UINT exitStatus);

// While it lives, a crash names the line these hold.
class CrashWatch {
  public:
    explicit CrashWatch(const RunningLines& lines);
    ~CrashWatch();
    CrashWatch(const CrashWatch&) = delete;
    CrashWatch& operator=(const CrashWatch&) = delete;
};

}  // namespace tarnwick::play
