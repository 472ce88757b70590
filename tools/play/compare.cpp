#include "compare.h"

#include <regex>
#include <vector>

namespace tarnwick::play {
namespace {

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        lines.push_back(std::move(line));
        start = end + 1;
    }
    return lines;
}

std::string comparable(const std::string& line) {
    static const std::regex errorLine(R"(^(\s*error -?[0-9]+) ".*"$)");
    return std::regex_replace(line, errorLine, "$1 \"...\"");
}

}  // namespace

std::string compareWithExpected(const std::string& produced,
                                const std::string& expected,
                                const std::string& expectedFile) {
    const std::vector<std::string> got = linesOf(produced);
    const std::vector<std::string> wanted = linesOf(expected);
    for (size_t i = 0; i < std::max(got.size(), wanted.size()); ++i) {
        const std::string have = i < got.size() ? got[i] : "(nothing)";
        const std::string want = i < wanted.size() ? wanted[i] : "(nothing)";
        if (i >= got.size() || i >= wanted.size() || comparable(have) != comparable(want)) {
            return expectedFile + ":" + std::to_string(i + 1) + ": differs\n  expected: " + want +
                   "\n  produced: " + have;
        }
    }
    return {};
}

}  // namespace tarnwick::play
