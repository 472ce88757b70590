// Plays the scripted input on a thread timer: WM_TIMER is dispatched inside the menu loop of a
// popup or of the menu bar as well as by the player's own message loop, so the steps reach the
// menus while they are shown. Steps follow one another at the input's step time, or after the
// time of a wait. A step may show a menu itself; the steps after it then play inside that menu's
// loop. When the input has ended and a menu is still open after a grace time, the player closes
// it (EndMenu), also when the step that showed it is still running, so that the play goes on.
#pragma once

#include "scenario.h"

#include <windows.h>

#include <cstdint>
#include <functional>
#include <vector>

namespace tarnwick::play {

// Whether this thread is in a menu loop (a popup shown, or the menu bar holding the keyboard).
bool inMenuLoop();

// What the input player asks of the play.
struct InputSteps {
    std::function<void(const Statement& step)> run;           // plays a step
    std::function<bool(const Statement& step)> holds;         // whether a wait until may end now
    std::function<void(const Statement& step)> waitedInVain;  // a wait until's time has run out
    std::function<void()> menuClosed;                         // the player has closed a menu left open
};

class InputPlayer {
  public:
    using Deferred = std::function<void()>;

    // A wait until is asked at every tick, from the step time after it on, until it may end or
    // its time runs out; the next step comes right after it.
    InputPlayer(const std::vector<Statement>& steps, int stepMs, InputSteps play);
    ~InputPlayer();
    InputPlayer(const InputPlayer&) = delete;
    InputPlayer& operator=(const InputPlayer&) = delete;

    void start();
    // Runs the work when the next step is due, before that step (or when it would be due).
    void later(Deferred work) { deferred_.push_back(std::move(work)); }

    // Every step has been played and has returned, and nothing waits to be run later.
    bool finished() const { return next_ >= steps_.size() && running_ == 0 && deferred_.empty() && !waiting_; }
    ULONGLONG lastActivity() const { return lastActivity_; }

  private:
    static void CALLBACK onTick(HWND, UINT, UINT_PTR, DWORD);
    void tick();
    void runDeferred();
    bool stillWaiting(ULONGLONG now);

    const std::vector<Statement>& steps_;
    int stepMs_;
    InputSteps play_;
    const Statement* waiting_ = nullptr;  // a wait until
    ULONGLONG waitEnds_ = 0;
    bool asking_ = false;
    std::vector<Deferred> deferred_;
    size_t next_ = 0;
    int running_ = 0;
    ULONGLONG due_ = 0;
    ULONGLONG lastActivity_ = 0;
    UINT_PTR timer_ = 0;
    bool closedMenu_ = false;
};

}  // namespace tarnwick::play
