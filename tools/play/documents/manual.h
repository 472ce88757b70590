// The manual for application authors, docs/manual.md: its written chapters (docs/manual/*.md, in
// the order of their names) with, at each entry's marker, the heading, scenario form and
// parameters of the ACE as the DLL's exports give them. So the manual cannot drift from the DLL:
// a marker that names no ACE, an ACE with no entry or two, an entry without its example, an
// action's entry without its errors, an example that its chapter's scenario does not play and a
// picture that it does not take are all refused.
//
// Lines of a chapter that the writer reads (every other line is copied as it is):
//   @examples PATH             the chapter's scenario (from the chapters' folder), which CTest plays
//   @show PATH                 a file (from the chapters' folder) as a block of the manual
//   @condition "Title"         an entry; conditions and actions by the name a scenario gives them
//   @action "Title"            (a condition no menu offers by its index: @condition 2),
//   @expression Keyword$       expressions by keyword; the entry's text follows, up to the next
//                              marker or heading
//   @index                     every ACE in index order, with a link to its entry
//   ![what it shows](pictures/NAME.png)
//                              a picture that a "screenshot NAME.png" line of the chapter's scenario
//                              takes, linked from the manual beside the chapters' folder; the next
//                              line that is not blank is its caption, one line in italics (*...*)
// Inside an entry: "**Example:** `line`" (the line must be one of the chapter scenario's lines)
// and, for an action, "**Errors:** ...".
#pragma once

#include "library.h"

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace tarnwick::play {

struct ManualChapter {
    std::string file;  // as messages name it
    std::string text;
};

// What is wrong with the chapters, with the file and line: "manual/03-items.md:12: ...".
class ManualError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Reads a file as an @examples or @show line names it; nothing, with `failure` saying why, when it
// cannot.
using FileReader = std::function<std::optional<std::string>(const std::string& path, std::string& failure)>;

// The manual. `chaptersLink` is the chapters' folder as the manual links to it ("manual").
std::string manualMarkdown(const host::Vocabulary& vocabulary,
                           const std::vector<ManualChapter>& chapters,
                           const std::string& chaptersLink,
                           const FileReader& readFile);

}  // namespace tarnwick::play
