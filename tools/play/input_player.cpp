#include "input_player.h"

#include <exception>

namespace tarnwick::play {
namespace {

constexpr UINT kTickMs = 20;
constexpr ULONGLONG kMenuGraceMs = 2000;  // after the input's end

InputPlayer* playing = nullptr;  // the thread timer's callback gets no context

}  // namespace

bool inMenuLoop() {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    return GetGUIThreadInfo(GetCurrentThreadId(), &info) && (info.flags & GUI_INMENUMODE);
}

InputPlayer::InputPlayer(const std::vector<Statement>& steps, int stepMs, InputSteps play)
    : steps_(steps), stepMs_(stepMs), play_(std::move(play)) {}

InputPlayer::~InputPlayer() {
    if (timer_) {
        KillTimer(nullptr, timer_);
    }
    if (playing == this) {
        playing = nullptr;
    }
}

void InputPlayer::start() {
    playing = this;
    due_ = GetTickCount64() + static_cast<ULONGLONG>(stepMs_);
    lastActivity_ = GetTickCount64();
    timer_ = SetTimer(nullptr, 0, kTickMs, onTick);
}

void CALLBACK InputPlayer::onTick(HWND, UINT, UINT_PTR, DWORD) {
    if (playing) {
        playing->tick();
    }
}

void InputPlayer::runDeferred() {
    std::vector<Deferred> work;
    work.swap(deferred_);
    for (const Deferred& item : work) {
        item();
    }
}

// Asks the wait until, if one is running, whether it may end.
bool InputPlayer::stillWaiting(ULONGLONG now) {
    if (!waiting_ || asking_) {
        return waiting_ != nullptr;
    }
    asking_ = true;  // the answer calls the object, which must not be asked again from a tick inside
    const bool over = play_.holds(*waiting_);
    asking_ = false;
    if (!over && now < waitEnds_) {
        return true;
    }
    if (!over) {
        play_.waitedInVain(*waiting_);
    }
    waiting_ = nullptr;
    lastActivity_ = GetTickCount64();
    return false;
}

void InputPlayer::tick() {
    const ULONGLONG now = GetTickCount64();
    if (now < due_) {
        return;
    }
    runDeferred();
    if (stillWaiting(now)) {
        return;
    }
    if (next_ >= steps_.size()) {
        // This tick may run inside the menu loop of the last step itself, which cannot return
        // before its menu closes.
        if (!closedMenu_ && inMenuLoop() && now >= lastActivity_ + kMenuGraceMs) {
            closedMenu_ = true;
            EndMenu();
            play_.menuClosed();
        }
        return;
    }
    // Counted before it runs: a step that shows a menu plays the following ones in its loop.
    const Statement& step = steps_[next_++];
    due_ = now + static_cast<ULONGLONG>(step.type == Statement::Type::Wait ? step.waitMs : stepMs_);
    lastActivity_ = now;
    ++running_;
    try {
        play_.run(step);
    } catch (...) {
        // The step's runner reports its own failures; nothing may leave a timer callback.
    }
    --running_;
    lastActivity_ = GetTickCount64();
    if (step.type == Statement::Type::WaitUntil) {
        waiting_ = &step;
        waitEnds_ = now + static_cast<ULONGLONG>(step.waitMs);
    }
}

}  // namespace tarnwick::play
