// What the users of the vocabulary need to know beyond each ACE's title and parameters: how the
// DLL and Windows behave where that surprises. Kept as data, one row per ACE, so that every
// document written from the vocabulary gives the same notes.
#pragma once

#include "value.h"

#include <vector>

namespace tarnwick::play {

struct AceNote {
    host::AceKind kind;
    int index;
    const char* name;  // the ACE's menu title, or an expression's keyword without "(": checked when used
    const char* text;  // Markdown
};

// Notes on single ACEs, in the order of the vocabulary.
const std::vector<AceNote>& aceNotes();

// Notes on the whole vocabulary (Markdown paragraphs).
const std::vector<const char*>& vocabularyNotes();

}  // namespace tarnwick::play
