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

InputPlayer::InputPlayer(const std::vector<Statement>& steps, int stepMs, RunStep run)
    : steps_(steps), stepMs_(stepMs), run_(std::move(run)) {}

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

void InputPlayer::tick() {
    const ULONGLONG now = GetTickCount64();
    if (now < due_) {
        return;
    }
    runDeferred();
    if (next_ >= steps_.size()) {
        if (running_ == 0 && !closedMenu_ && inMenuLoop() && now >= lastActivity_ + kMenuGraceMs) {
            closedMenu_ = true;
            EndMenu();
        }
        return;
    }
    // Counted before it runs: a step that shows a menu plays the following ones in its loop.
    const Statement& step = steps_[next_++];
    due_ = now + static_cast<ULONGLONG>(step.type == Statement::Type::Wait ? step.waitMs : stepMs_);
    ++running_;
    try {
        run_(step);
    } catch (...) {
        // The step's runner reports its own failures; nothing may leave a timer callback.
    }
    --running_;
    lastActivity_ = GetTickCount64();
}

}  // namespace tarnwick::play
