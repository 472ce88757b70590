/*
 * Turns one ACE into the pieces of Markdown and scenario text that the manual and the reference
 * share, so that both describe it in the same words. The functions keep no state and build on each
 * other: the kinds of the parameters go into both the scenario form and the parameter table.
 */
#include "ace_text.h"

#include "names.h"
#include "text.h"

namespace tarnwick::play {

using host::AceEntry;
using host::AceKind;

std::string paramKind(const AceEntry& ace, size_t k) {
    if (!ace.isKnownType(k)) {
        return "type " + std::to_string(ace.params[k].type);
    }
    return ace.paramIsText(k) ? "text" : "integer";
}

std::string markdownCell(const std::string& text) {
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
    std::string path;
    for (const std::string& submenu : ace.menuPath) {
        path += submenu + " > ";
    }
    return path + ace.menuTitle;
}

std::string scenarioForm(const host::Vocabulary& vocabulary, const AceEntry& ace) {
    std::string params;
    for (size_t k = 0; k < ace.params.size(); ++k) {
        params += (k ? ", " : "") + paramKind(ace, k);
    }
    if (ace.kind == AceKind::Expression) {
        return scenarioName(vocabulary, ace) + "(" + params + ")";
    }
    // Tested only after expressions have returned: a keyword names those even when the menu title
    // is empty.
    if (ace.menuTitle.empty()) {
        return "";
    }
    std::string call = quoted(scenarioName(vocabulary, ace));
    if (!params.empty()) {
        call += " " + params;
    }
    // A condition whose flags word is 0 is an event and opens with "on"; one with any flag set is
    // written with "and".
    if (ace.kind == AceKind::Condition) {
        return (ace.flags == 0 ? "on " : "and ") + call;
    }
    return call;
}

std::string hexFlags(const AceEntry& ace) {
    return "0x" + hexDigits(ace.flags, 4);
}

std::string parameterTable(const AceEntry& ace) {
    if (ace.params.empty()) {
        return "";
    }
    std::string out = "| # | kind | type code | title |\n|---|---|---|---|\n";
    for (size_t k = 0; k < ace.params.size(); ++k) {
        out += "| " + std::to_string(k + 1) + " | " + paramKind(ace, k) + " | " + std::to_string(ace.params[k].type) +
               " | " + markdownCell(ace.params[k].title) + " |\n";
    }
    return out;
}

// The manual's entries, its index and the reference's links all use this id, so they change
// together.
std::string manualAnchor(const AceEntry& ace) {
    return std::string(host::kindName(ace.kind)) + "-" + std::to_string(ace.index);
}

}  // namespace tarnwick::play
