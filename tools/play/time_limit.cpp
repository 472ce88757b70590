/*
 * Runs a callback from a second thread unless the object is destroyed first, which sets an event
 * that ends the wait early.
 */
#include "time_limit.h"

#include <system_error>

namespace tarnwick::play {

TimeLimit::TimeLimit(unsigned ms, std::function<void()> atLimit) : ended_(CreateEventA(nullptr, TRUE, FALSE, nullptr)) {
    if (!ended_) {
        throw std::system_error(static_cast<int>(GetLastError()), std::system_category(), "cannot watch the time");
    }
    watcher_ = std::thread([this, ms, atLimit = std::move(atLimit)] {
        if (WaitForSingleObject(ended_, ms) == WAIT_TIMEOUT) {
            atLimit();
        }
    });
}

TimeLimit::~TimeLimit() {
    SetEvent(ended_);
    // The handle may be closed only once the watcher no longer waits on it.
    watcher_.join();
    CloseHandle(ended_);
}

}  // namespace tarnwick::play
