// Compares what the player wrote (a log or the reference) with a file that holds what it should
// write, line by line. In the lines of reported errors (error 2 "...") only the code counts: the
// "Error String" texts are the operating system's own wording, which differs between Wine and
// Windows.
#pragma once

#include <string>

namespace tarnwick::play {

// Empty when they agree, otherwise a unified diff (three lines of context) from the expected
// file to what was produced.
std::string compareWithExpected(const std::string& produced,
                                const std::string& expected,
                                const std::string& expectedFile);

}  // namespace tarnwick::play
