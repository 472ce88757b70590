// The log of a play: one line for every event that ran, every action, every error the object
// reported, every step of the input, print and expect, indented by nesting (what an action or a
// step caused sits under it). It names no handles, times or screen positions, so the log of a
// scenario is the same on every run. Lines may come from another thread (the time limit's).
#pragma once

#include <cstdio>
#include <mutex>
#include <optional>
#include <string>

namespace tarnwick::play {

class PlayLog {
  public:
    explicit PlayLog(std::FILE* out = nullptr) : out_(out) {}

    void line(const std::string& text);
    // A line from another thread than the play's, at the left edge: the play's thread may be
    // blocked at any level of nesting.
    void interject(const std::string& text);
    // A trigger is written when it has been seen that no event ran for it: on the next line, or
    // at the end. An event that runs for it writes its on line instead.
    void triggered(const std::string& conditionTitle);
    void eventRuns(const std::string& header);  // writes the on line at the current level
    void finish();                              // writes a trigger still pending

    // One level deeper for the lifetime of a Nest.
    class Nest {
      public:
        explicit Nest(PlayLog& log) : log_(log) { ++log_.depth_; }
        ~Nest() { --log_.depth_; }
        Nest(const Nest&) = delete;
        Nest& operator=(const Nest&) = delete;

      private:
        PlayLog& log_;
    };

    std::string text() const;

  private:
    void write(int depth, const std::string& text);
    void flushPending();

    struct Pending {
        std::string title;
        int depth;
    };

    mutable std::mutex lock_;  // of everything below
    std::FILE* out_;
    std::string text_;
    int depth_ = 0;
    std::optional<Pending> pending_;
};

}  // namespace tarnwick::play
