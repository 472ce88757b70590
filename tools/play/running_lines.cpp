/*
 * Keeps a stack of the running lines that one thread grows and shrinks through Entry objects while
 * another may describe it, with a mutex guarding each access.
 */
#include "running_lines.h"

#include <cstdio>

namespace tarnwick::play {

RunningLines::Entry::Entry(RunningLines& lines, std::string place, std::string text) : lines_(lines) {
    const std::lock_guard hold(lines_.lock_);
    lines_.lines_.push_back({std::move(place), std::move(text)});
}

RunningLines::Entry::~Entry() {
    const std::lock_guard hold(lines_.lock_);
    // Removes whatever is last, so entries must end in the reverse order of their making, as
    // nested local objects do.
    lines_.lines_.pop_back();
}

std::string RunningLines::describe() const {
    const std::lock_guard hold(lock_);
    return describeHeld();
}

std::optional<std::string> RunningLines::describeIfFree() const {
    const std::unique_lock hold(lock_, std::try_to_lock);
    return hold.owns_lock() ? std::optional<std::string>(describeHeld()) : std::nullopt;
}

std::string RunningLines::describeHeld() const {
    if (lines_.empty()) {
        return "while no line was running";
    }
    std::string text = "while " + lines_.back().place + " was running: " + lines_.back().text;
    // Walks outwards from the second innermost line: with A, B and C entered in that order the
    // text ends "C (inside B, inside A)".
    for (size_t k = lines_.size() - 1; k-- > 0;) {
        text += (k == lines_.size() - 2 ? " (inside " : ", inside ") + lines_[k].text;
    }
    return lines_.size() > 1 ? text + ")" : text;
}

std::string seconds(unsigned ms) {
    std::string text = std::to_string(ms / 1000);
    if (ms % 1000 != 0) {
        char fraction[8];
        std::snprintf(fraction, sizeof fraction, ".%03u", ms % 1000);
        text += fraction;
        // 1050 gives "1.050" and then "1.05"; a fraction that is not zero stops the loop before
        // the point.
        while (text.back() == '0') {
            text.pop_back();
        }
    }
    return text + "s";
}

}  // namespace tarnwick::play
