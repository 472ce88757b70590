// What the play's thread is running, innermost last: the events, actions and steps, each with its
// place in the file, for the time limit to name from its own thread.
#pragma once

#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace tarnwick::play {

class RunningLines {
  public:
    // A line that runs for the lifetime of the Entry.
    class Entry {
      public:
        Entry(RunningLines& lines, std::string place, std::string text);
        ~Entry();
        Entry(const Entry&) = delete;
        Entry& operator=(const Entry&) = delete;

      private:
        RunningLines& lines_;
    };

    // "while x.scenario:12:5 was running: "Set Check" ... (inside on start)"
    std::string describe() const;
    // The same, or nothing when a line is being entered or left this moment (for a crash, whose
    // thread may have stopped there).
    std::optional<std::string> describeIfFree() const;

  private:
    std::string describeHeld() const;  // with the lock held

    struct Line {
        std::string place;
        std::string text;
    };
    mutable std::mutex lock_;
    std::vector<Line> lines_;
};

// A time as a scenario writes it: 60s, 0.2s.
std::string seconds(unsigned ms);

}  // namespace tarnwick::play
