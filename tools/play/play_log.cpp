/*
 * Builds the play's log as one growing string and echoes each entry to a stream if one was given.
 * The public calls take the lock once and then use the helpers, which must not lock again since
 * the mutex is not recursive. A trigger is held back until a later call either writes it as
 * unanswered or drops it.
 */
#include "play_log.h"

#include "text.h"

namespace tarnwick::play {

void PlayLog::line(const std::string& text) {
    const std::lock_guard hold(lock_);
    flushPending();
    write(depth_, text);
}

void PlayLog::interject(const std::string& text) {
    const std::lock_guard hold(lock_);
    flushPending();
    write(0, text);
}

void PlayLog::triggered(const std::string& conditionTitle) {
    const std::lock_guard hold(lock_);
    flushPending();
    pending_ = Pending{conditionTitle, depth_};
}

void PlayLog::eventRuns(const std::string& header) {
    const std::lock_guard hold(lock_);
    pending_.reset();  // the on line tells of the trigger
    write(depth_, header);
}

void PlayLog::finish() {
    const std::lock_guard hold(lock_);
    flushPending();
}

std::string PlayLog::text() const {
    const std::lock_guard hold(lock_);
    return text_;
}

void PlayLog::flushPending() {
    if (pending_) {
        // Cleared before writing. The depth is the one at which the trigger came, not the current
        // one.
        const Pending pending = *pending_;
        pending_.reset();
        write(pending.depth, "triggered \"" + pending.title + "\", no event ran");
    }
}

void PlayLog::write(int depth, const std::string& text) {
    // A text the DLL gave may hold line breaks; each entry stays one line.
    const std::string line = std::string(static_cast<size_t>(depth) * 2, ' ') + withControlsEscaped(text) + "\n";
    text_ += line;
    if (out_) {
        std::fputs(line.c_str(), out_);
        std::fflush(out_);
    }
}

}  // namespace tarnwick::play
