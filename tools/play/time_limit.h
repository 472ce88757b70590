// The time limit of a play, watched from a thread of its own: the play's thread may be blocked
// inside a Windows call that never returns, where no timer or message of that thread would run.
#pragma once

#include <windows.h>

#include <functional>
#include <thread>

namespace tarnwick::play {

class TimeLimit {
  public:
    // Calls atLimit on the watching thread when `ms` milliseconds pass before the TimeLimit ends.
    TimeLimit(unsigned ms, std::function<void()> atLimit);
    ~TimeLimit();  // stops watching; waits for atLimit when it is running
    TimeLimit(const TimeLimit&) = delete;
    TimeLimit& operator=(const TimeLimit&) = delete;

  private:
    HANDLE ended_;
    std::thread watcher_;
};

}  // namespace tarnwick::play
