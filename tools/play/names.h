// The names a scenario gives the DLL's conditions, actions and expressions, and the closest of a
// list of names to one that is none of them, for "did you mean".
#pragma once

#include "library.h"

#include <string>
#include <string_view>
#include <vector>

namespace tarnwick::play {

// A condition's or an action's menu title with as much of its menu path as tells it apart
// ("Exclusion Rectangle/Left Side"); an expression's keyword without its "(" (ItemText$).
std::string scenarioName(const host::Vocabulary& vocabulary, const host::AceEntry& ace);

// Every name a scenario can give an ACE of the kind (none for those no menu offers).
std::vector<std::string> scenarioNames(const host::Vocabulary& vocabulary, host::AceKind kind);

// The names nearest to `wanted` by edit distance, letters compared in any case; none when even
// the nearest differs in more than about half of it.
std::vector<std::string> closestNames(std::string_view wanted, const std::vector<std::string>& names);

// "; did you mean "Add Item"?" (or "A" or "B"), with a word on case when only that differs; empty
// when no name is close. `quote` puts the names in quotes, as titles are written.
std::string didYouMean(std::string_view wanted, const std::vector<std::string>& names, bool quote);

}  // namespace tarnwick::play
