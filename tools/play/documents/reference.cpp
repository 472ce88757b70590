/*
 * Writes the reference as one Markdown string: an introduction, the number of ACEs of each kind,
 * then a section for each ACE. It reads nothing but the library's vocabulary and shares the
 * wording of menus, forms and parameters with the manual, to which each section links.
 */
#include "reference.h"

#include "ace_text.h"
#include "names.h"

namespace tarnwick::play {
namespace {

using host::AceEntry;
using host::AceKind;

const char* kindHeading(AceKind kind) {
    switch (kind) {
        case AceKind::Condition:
            return "Conditions";
        case AceKind::Action:
            return "Actions";
        case AceKind::Expression:
            return "Expressions";
    }
    // Reached only for a kind that the switch does not list; the loops below pass just the three
    // that it does.
    return "?";
}

std::string section(const host::Vocabulary& vocabulary, const AceEntry& ace) {
    std::string out = "### " + std::string(host::kindName(ace.kind)) + " " + std::to_string(ace.index);
    out += ace.menuTitle.empty() ? "\n\n" : ": " + ace.menuTitle + "\n\n";
    out += "- menu: " + menuPath(ace) + " (id " + std::to_string(ace.menuId) + ", flags " + hexFlags(ace) + ")\n";
    if (ace.kind == AceKind::Expression) {
        out += "- keyword: `" + ace.display + "`, " + (ace.returnsText() ? "text" : "integer") + " result\n";
    } else {
        out += "- display: `" + ace.display + "`\n";
    }
    if (ace.kind == AceKind::Condition) {
        out += std::string("- ") + (ace.flags == 0 ? "triggered by the object" : "tests a state") + "\n";
    }
    // Empty for a condition or an action without a menu title; the line is then left out, where
    // the manual says that no scenario can name it.
    const std::string form = scenarioForm(vocabulary, ace);
    if (!form.empty()) {
        out += "- in a scenario: `" + form + "`\n";
    }
    // Action 6 links to manual.md#action-6, the id that the manual puts above its entry.
    out += "- what it does: [the manual](manual.md#" + manualAnchor(ace) + ")\n";
    const std::string parameters = parameterTable(ace);
    // The blank line before the table keeps it from being read as part of the list; the final line
    // break sets off the next section.
    return out + (parameters.empty() ? "" : "\n" + parameters) + "\n";
}

}  // namespace

std::string referenceMarkdown(const host::Library& library) {
    const host::Vocabulary& vocabulary = library.vocabulary();
    std::string out =
        "# The vocabulary of Tarnwick.dll\n\n"
        "Written by `tarnwick-play --reference` from what the DLL tells the host through its exports: the\n"
        "editor's menus, the info entries, the display strings, keywords and parameter titles.\n"
        "A scenario names a condition or an action by its menu title (with as much of the menu path above it\n"
        "as two equal titles of one kind would need) and an expression by its keyword; \"in a scenario\" shows\n"
        "the form, and [scenarios.md](scenarios.md) the language. What each ACE does, what it reports and\n"
        "what users trip over is in [the manual](manual.md).\n\n";
    for (AceKind kind : {AceKind::Condition, AceKind::Action, AceKind::Expression}) {
        out += "- " + std::string(kindHeading(kind)) + ": " + std::to_string(vocabulary.entries(kind).size()) + "\n";
    }
    out += "\n";
    // A second pass over the kinds, so that all the counts stand together above the first section.
    for (AceKind kind : {AceKind::Condition, AceKind::Action, AceKind::Expression}) {
        out += "## " + std::string(kindHeading(kind)) + "\n\n";
        for (const AceEntry& ace : vocabulary.entries(kind)) {
            out += section(vocabulary, ace);
        }
    }
    return out;
}

}  // namespace tarnwick::play
