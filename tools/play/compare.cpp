#include "compare.h"

#include "text.h"

#include <algorithm>
#include <regex>
#include <vector>

namespace tarnwick::play {
namespace {

constexpr size_t kContext = 3;
constexpr size_t kLargestMatched = 4000;  // lines of the part that differs, on each side

// The lines without their CRs: a log saved with CR LF line ends compares as the same log.
std::vector<std::string> linesWithoutCr(const std::string& text) {
    std::vector<std::string> lines;
    for (std::string_view line : linesOf(text)) {
        lines.emplace_back(line.ends_with('\r') ? line.substr(0, line.size() - 1) : line);
    }
    return lines;
}

std::string comparable(const std::string& line) {
    static const std::regex errorLine(R"(^(\s*error -?[0-9]+) ".*"$)");
    return std::regex_replace(line, errorLine, "$1 \"...\"");
}

// One line of the edit from the expected lines to the produced ones.
struct Edit {
    char mark;        // ' ' the same, '-' only expected, '+' only produced
    size_t expected;  // the line's index on its side
    size_t produced;
};

// The longest common subsequence of the two middles, by dynamic programming; a middle too large
// for it is shown as all removed and all added.
std::vector<Edit> editScript(const std::vector<std::string>& want, const std::vector<std::string>& got) {
    size_t head = 0;
    while (head < want.size() && head < got.size() && want[head] == got[head]) {
        ++head;
    }
    size_t tail = 0;
    while (tail < want.size() - head && tail < got.size() - head &&
           want[want.size() - 1 - tail] == got[got.size() - 1 - tail]) {
        ++tail;
    }
    const size_t n = want.size() - head - tail;
    const size_t m = got.size() - head - tail;
    std::vector<Edit> edits;
    for (size_t k = 0; k < head; ++k) {
        edits.push_back({' ', k, k});
    }
    if (n <= kLargestMatched && m <= kLargestMatched) {
        // common[i][j]: the longest common subsequence of want[head+i..] and got[head+j..].
        std::vector<std::vector<unsigned>> common(n + 1, std::vector<unsigned>(m + 1, 0));
        for (size_t i = n; i-- > 0;) {
            for (size_t j = m; j-- > 0;) {
                common[i][j] = want[head + i] == got[head + j] ? common[i + 1][j + 1] + 1
                                                               : std::max(common[i + 1][j], common[i][j + 1]);
            }
        }
        size_t i = 0;
        size_t j = 0;
        while (i < n || j < m) {
            if (i < n && j < m && want[head + i] == got[head + j]) {
                edits.push_back({' ', head + i++, head + j++});
            } else if (i < n && (j == m || common[i + 1][j] >= common[i][j + 1])) {
                edits.push_back({'-', head + i++, head + j});
            } else {
                edits.push_back({'+', head + i, head + j++});
            }
        }
    } else {
        for (size_t i = 0; i < n; ++i) {
            edits.push_back({'-', head + i, head});
        }
        for (size_t j = 0; j < m; ++j) {
            edits.push_back({'+', head + n, head + j});
        }
    }
    for (size_t k = 0; k < tail; ++k) {
        edits.push_back({' ', head + n + k, head + m + k});
    }
    return edits;
}

std::string range(size_t first, size_t count) {
    return std::to_string(count == 0 ? first : first + 1) + "," + std::to_string(count);
}

// The edits from `begin` to `end` as one hunk of a unified diff.
std::string hunk(const std::vector<Edit>& edits,
                 size_t begin,
                 size_t end,
                 const std::vector<std::string>& want,
                 const std::vector<std::string>& got) {
    size_t wanted = 0;
    size_t produced = 0;
    std::string body;
    for (size_t k = begin; k < end; ++k) {
        const Edit& edit = edits[k];
        wanted += edit.mark != '+';
        produced += edit.mark != '-';
        body += edit.mark + (edit.mark == '+' ? got[edit.produced] : want[edit.expected]) + "\n";
    }
    return "@@ -" + range(edits[begin].expected, wanted) + " +" + range(edits[begin].produced, produced) + " @@\n" +
           body;
}

}  // namespace

std::string compareWithExpected(const std::string& produced,
                                const std::string& expected,
                                const std::string& expectedFile) {
    const std::vector<std::string> want = linesWithoutCr(expected);
    const std::vector<std::string> got = linesWithoutCr(produced);
    std::vector<std::string> wantCompared;
    std::vector<std::string> gotCompared;
    std::transform(want.begin(), want.end(), std::back_inserter(wantCompared), comparable);
    std::transform(got.begin(), got.end(), std::back_inserter(gotCompared), comparable);
    const std::vector<Edit> edits = editScript(wantCompared, gotCompared);
    std::string diff;
    size_t k = 0;
    while (k < edits.size()) {
        while (k < edits.size() && edits[k].mark == ' ') {
            ++k;
        }
        if (k == edits.size()) {
            break;
        }
        // A hunk runs from the context before the first change to the context after the last
        // change that lies closer than twice the context to the one before it.
        const size_t begin = k >= kContext ? k - kContext : 0;
        size_t lastChange = k;
        for (size_t next = k; next < edits.size() && next <= lastChange + 2 * kContext; ++next) {
            if (edits[next].mark != ' ') {
                lastChange = next;
            }
        }
        const size_t end = std::min(edits.size(), lastChange + 1 + kContext);
        diff += hunk(edits, begin, end, want, got);
        k = end;
    }
    return diff.empty() ? diff : "--- " + expectedFile + "\n+++ the output now\n" + diff;
}

}  // namespace tarnwick::play
