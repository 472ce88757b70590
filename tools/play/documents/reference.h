// The whole vocabulary of Tarnwick.dll as Markdown, read from the DLL through the host's exports:
// for every condition, action and expression its menu path and title, display string or keyword,
// its parameters with their kinds and titles, its result, and how a scenario writes it.
#pragma once

#include "library.h"

#include <string>

namespace tarnwick::play {

std::string referenceMarkdown(const host::Library& library);

}  // namespace tarnwick::play
