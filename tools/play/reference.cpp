/*
 * Builds the Markdown reference of the vocabulary as one string and leaves writing it to the
 * caller. referenceMarkdown puts the general notes and the counts first, then a chapter per kind,
 * with the ACEs in the order the vocabulary lists them. Each ACE goes through section, which joins
 * the pieces made by the small formatters above it. The functions share no state; a note that
 * names the wrong ACE ends the whole run with std::logic_error, so no partial text is returned.
 */
#include "reference.h"

#include "lexer.h"
#include "names.h"
#include "reference_notes.h"

#include <cstdio>
#include <stdexcept>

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
    return "?";
}

// k counts from 0 and must be below the number of parameters, as params[k] is not checked. A type
// code that is not known is shown by its number, such as "type 99", instead of being passed off as
// an integer.
std::string paramKind(const AceEntry& ace, size_t k) {
    if (!ace.isKnownType(k)) {
        return "type " + std::to_string(ace.params[k].type);
    }
    return ace.paramIsText(k) ? "text" : "integer";
}

// Markdown table cells must not break on "|".
std::string cell(const std::string& text) {
    std::string out;
    for (char c : text) {
        out += c == '|' ? std::string("\\|") : std::string(1, c);
    }
    return out;
}

std::string menuPath(const AceEntry& ace) {
    if (ace.menuTitle.empty()) {
        return "no menu item";
    }
    // The submenus lead to the title from the outside in: "Item" and "Add" above "Text" give "Item
    // > Add > Text".
    std::string path;
    for (const std::string& submenu : ace.menuPath) {
        path += submenu + " > ";
    }
    return path + ace.menuTitle;
}

// How a scenario writes the ACE: on "Title" integer, text / "Title" ... / Keyword$(integer).
std::string scenarioForm(const host::Vocabulary& vocabulary, const AceEntry& ace) {
    // The separator goes before every parameter but the first, so an ACE without parameters leaves
    // this empty, which the test further down relies on.
    std::string params;
    for (size_t k = 0; k < ace.params.size(); ++k) {
        params += (k ? ", " : "") + paramKind(ace, k);
    }
    // Comes before the test for a menu title because an expression is written by its keyword and
    // needs no title. Its parentheses are written even when there are no parameters.
    if (ace.kind == AceKind::Expression) {
        return scenarioName(vocabulary, ace) + "(" + params + ")";
    }
    // Without a title there is no name to write; the empty result makes section leave its scenario
    // line out.
    if (ace.menuTitle.empty()) {
        return "";
    }
    std::string call = quoted(scenarioName(vocabulary, ace));
    if (!params.empty()) {
        call += " " + params;
    }
    if (ace.kind == AceKind::Condition) {
        // A condition with flags 0 is triggered and opens an event; one with other flags is a test
        // that follows on an and line. section words its own line by the same rule.
        return (ace.flags == 0 ? "on " : "and ") + call;
    }
    return call;
}

std::string hex4(unsigned value) {
    char text[8];
    std::snprintf(text, sizeof text, "0x%04X", value);
    return text;
}

// The notes on the ACE, each checked against the name its row gives.
std::string notesOn(const host::Vocabulary& vocabulary, const AceEntry& ace) {
    std::string out;
    for (const AceNote& note : aceNotes()) {
        if (note.kind != ace.kind || note.index != ace.index) {
            continue;
        }
        const std::string name = ace.kind == AceKind::Expression ? scenarioName(vocabulary, ace) : ace.menuTitle;
        // Notes are matched by kind and index alone, so a renumbered vocabulary could put a note
        // under the wrong ACE. Comparing the names turns that into an error.
        if (name != note.name) {
            throw std::logic_error("the note for " + std::string(host::kindName(ace.kind)) + " " +
                                   std::to_string(ace.index) + " names \"" + note.name + "\", not \"" + name + "\"");
        }
        out += std::string("- note: ") + note.text + "\n";
    }
    return out;
}

std::string section(const host::Vocabulary& vocabulary, const AceEntry& ace) {
    std::string out = "### " + std::string(host::kindName(ace.kind)) + " " + std::to_string(ace.index);
    out += ace.menuTitle.empty() ? "\n\n" : ": " + ace.menuTitle + "\n\n";
    out += "- menu: " + menuPath(ace) + " (id " + std::to_string(ace.menuId) + ", flags " + hex4(ace.flags) + ")\n";
    if (ace.kind == AceKind::Expression) {
        out += "- keyword: `" + ace.display + "`, " + (ace.returnsText() ? "text" : "integer") + " result\n";
    } else {
        out += "- display: `" + ace.display + "`\n";
    }
    if (ace.kind == AceKind::Condition) {
        out += std::string("- ") + (ace.flags == 0 ? "triggered by the object" : "tests a state") + "\n";
    }
    const std::string form = scenarioForm(vocabulary, ace);
    if (!form.empty()) {
        out += "- in a scenario: `" + form + "`\n";
    }
    out += notesOn(vocabulary, ace);
    // The line break at the start leaves a blank line after the list, without which Markdown would
    // not begin a table there.
    if (!ace.params.empty()) {
        out += "\n| # | kind | type code | title |\n|---|---|---|---|\n";
        for (size_t k = 0; k < ace.params.size(); ++k) {
            // Parameters are numbered from 1 for the reader. Of the four cells only the title is
            // free text, so it alone goes through cell.
            out += "| " + std::to_string(k + 1) + " | " + paramKind(ace, k) + " | " +
                   std::to_string(ace.params[k].type) + " | " + cell(ace.params[k].title) + " |\n";
        }
    }
    return out + "\n";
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
        "the form, and [scenarios.md](scenarios.md) the language.\n\n";
    for (const char* note : vocabularyNotes()) {
        out += std::string(note) + "\n\n";
    }
    for (AceKind kind : {AceKind::Condition, AceKind::Action, AceKind::Expression}) {
        out += "- " + std::string(kindHeading(kind)) + ": " + std::to_string(vocabulary.entries(kind).size()) + "\n";
    }
    out += "\n";
    // The same order of kinds as in the counts above, so the list matches the chapters.
    for (AceKind kind : {AceKind::Condition, AceKind::Action, AceKind::Expression}) {
        out += "## " + std::string(kindHeading(kind)) + "\n\n";
        for (const AceEntry& ace : vocabulary.entries(kind)) {
            out += section(vocabulary, ace);
        }
    }
    return out;
}

}  // namespace tarnwick::play
