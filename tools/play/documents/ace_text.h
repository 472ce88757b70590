// How the documents written from the DLL's vocabulary (the reference and the manual) describe one
// ACE: the kind of each parameter, its menu path, the form a scenario writes it in and its flags.
#pragma once

#include "library.h"

#include <cstddef>
#include <string>

namespace tarnwick::play {

// "integer", "text", or "type N" for a code of neither kind.
std::string paramKind(const host::AceEntry& ace, size_t k);

// The text with every "|" escaped, so that it stays one Markdown table cell.
std::string markdownCell(const std::string& text);

// "Create/Delete Items > Add Item", or "no menu item".
std::string menuPath(const host::AceEntry& ace);

// How a scenario writes the ACE: on "Title" integer, text / "Title" ... / Keyword$(integer); empty
// for a condition or an action that no menu offers, which a scenario cannot name.
std::string scenarioForm(const host::Vocabulary& vocabulary, const host::AceEntry& ace);

// The flags word as 0x0220.
std::string hexFlags(const host::AceEntry& ace);

// The parameters as a Markdown table (#, kind, type code, title); empty when there are none.
std::string parameterTable(const host::AceEntry& ace);

// The id of the ACE's entry in the manual, "action-6", which other documents link to.
std::string manualAnchor(const host::AceEntry& ace);

}  // namespace tarnwick::play
