/*
 * Turns entries of the DLL's vocabulary into the names a scenario writes, and finds the names of a
 * list that lie nearest to one that matched nothing. scenarioNames runs scenarioName over the
 * entries of one kind; didYouMean words what closestNames picks by editDistance as a phrase to
 * append to an error message. No state is kept between calls.
 */
#include "names.h"

#include "library.h"
#include "text.h"

#include <algorithm>
#include <cctype>
#include <cstddef>

namespace tarnwick::play {
namespace {

using host::AceEntry;
using host::AceKind;

constexpr size_t kLongestCompared = 64;  // longer names are no misspelling of a short one
constexpr size_t kMostShown = 3;

// tolower is undefined for negative values, and a byte of a non-ASCII letter can be one where char
// is signed; hence the cast to unsigned char.
char folded(char c) {
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

// Levenshtein's distance, letters compared in any case.
size_t editDistance(std::string_view a, std::string_view b) {
    // Two rows of the table are enough: while row i is filled, previous[j] is the distance between
    // the first i - 1 bytes of a and the first j of b.
    std::vector<size_t> previous(b.size() + 1);
    std::vector<size_t> current(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j) {
        previous[j] = j;
    }
    for (size_t i = 1; i <= a.size(); ++i) {
        current[0] = i;
        for (size_t j = 1; j <= b.size(); ++j) {
            const size_t replaced = previous[j - 1] + (folded(a[i - 1]) == folded(b[j - 1]) ? 0 : 1);
            current[j] = std::min({previous[j] + 1, current[j - 1] + 1, replaced});
        }
        // The finished row moves to previous, which is why the result is read from there; with an
        // empty a it still holds the first row, b's length.
        std::swap(previous, current);
    }
    return previous[b.size()];
}

bool equalInAnyCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && editDistance(a, b) == 0;
}

}  // namespace

std::string scenarioName(const host::Vocabulary& vocabulary, const AceEntry& ace) {
    if (ace.kind == AceKind::Expression) {
        return std::string(withoutOpeningParenthesis(ace.display));
    }
    // The shortest end of the menu path that names the ACE alone, by the host's rule of names.
    for (size_t submenus = 0; submenus <= ace.menuPath.size(); ++submenus) {
        // With the path A, B and the title T this tries T, then B/T, then A/B/T.
        const std::vector<std::string> above(ace.menuPath.end() - static_cast<std::ptrdiff_t>(submenus),
                                             ace.menuPath.end());
        const std::string name = host::joinPath(above, ace.menuTitle);
        try {
            // Addresses are compared, so `ace` must be the vocabulary's own entry; a copy would
            // match at no length and get its full path.
            if (&vocabulary.find(ace.kind, name) == &ace) {
                return name;
            }
        } catch (const host::HostError&) {
            // more than one ACE answers to it: take more of the path
        }
    }
    return host::joinPath(ace.menuPath, ace.menuTitle);
}

std::vector<std::string> scenarioNames(const host::Vocabulary& vocabulary, AceKind kind) {
    std::vector<std::string> names;
    for (const AceEntry& ace : vocabulary.entries(kind)) {
        if (kind == AceKind::Expression || !ace.menuTitle.empty()) {
            names.push_back(scenarioName(vocabulary, ace));
        }
    }
    return names;
}

std::vector<std::string> closestNames(std::string_view wanted, const std::vector<std::string>& names) {
    std::vector<std::string> closest;
    if (wanted.empty() || wanted.size() > kLongestCompared) {
        return closest;
    }
    // This is the limit a name must meet, not yet a distance found: 2 for up to five letters, 5
    // for ten.
    size_t best = std::max<size_t>(2, wanted.size() / 2);
    for (const std::string& name : names) {
        const size_t distance = editDistance(wanted, name);
        if (distance < best) {
            best = distance;
            closest.clear();
        }
        if (distance == best && closest.size() < kMostShown &&
            std::find(closest.begin(), closest.end(), name) == closest.end()) {
            closest.push_back(name);
        }
    }
    return closest;
}

std::string didYouMean(std::string_view wanted, const std::vector<std::string>& names, bool quote) {
    const std::vector<std::string> closest = closestNames(wanted, names);
    if (closest.empty()) {
        return {};
    }
    std::string text = "; did you mean ";
    for (size_t k = 0; k < closest.size(); ++k) {
        text += k == 0 ? "" : (k + 1 == closest.size() ? " or " : ", ");
        text += quote ? "\"" + closest[k] + "\"" : closest[k];
    }
    text += "?";
    // The names listed share one distance, so the first speaks for the others.
    if (equalInAnyCase(wanted, closest.front())) {
        text += " Names are case-sensitive.";
    }
    return text;
}

}  // namespace tarnwick::play
