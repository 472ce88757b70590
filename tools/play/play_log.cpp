#include "play_log.h"

namespace tarnwick::play {

void PlayLog::line(const std::string& text) {
    flushPending();
    write(depth_, text);
}

void PlayLog::triggered(const std::string& conditionTitle) {
    flushPending();
    pending_ = Pending{conditionTitle, depth_};
}

void PlayLog::eventRuns(const std::string& header) {
    pending_.reset();  // the on line tells of the trigger
    write(depth_, header);
}

void PlayLog::finish() {
    flushPending();
}

void PlayLog::flushPending() {
    if (pending_) {
        const Pending pending = *pending_;
        pending_.reset();
        write(pending.depth, "triggered \"" + pending.title + "\", no event ran");
    }
}

void PlayLog::write(int depth, const std::string& text) {
    const std::string line = std::string(static_cast<size_t>(depth) * 2, ' ') + text + "\n";
    text_ += line;
    if (out_) {
        std::fputs(line.c_str(), out_);
        std::fflush(out_);
    }
}

}  // namespace tarnwick::play
