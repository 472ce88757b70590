// Prints the vocabulary of Tarnwick.dll as a host reads it through the exports: for every
// condition, action and expression its index, menu id, flags, menu title and the submenus above
// it, display string or keyword, and each parameter's type code and title.
#include "library.h"
#include "violations.h"

#include <cstdio>
#include <exception>
#include <string>

namespace {

using tarnwick::host::AceEntry;
using tarnwick::host::AceKind;

// The type is checked for being known first, so that an unknown one is not passed off as an
// integer.
const char* typeName(const AceEntry& ace, size_t k) {
    if (!ace.isKnownType(k)) {
        return "unknown";
    }
    return ace.paramIsText(k) ? "string" : "integer";
}

// Prints one entry as a heading line with indented lines below it; an entry without a menu title
// has no quoted title and says "(no item)" for its menu.
void printAce(const AceEntry& ace) {
    std::printf("%s %d  menu id %u  flags 0x%04X", tarnwick::host::kindName(ace.kind), ace.index, ace.menuId,
                ace.flags);
    if (!ace.menuTitle.empty()) {
        std::printf("  \"%s\"", ace.menuTitle.c_str());
    }
    std::printf("\n");
    if (ace.menuTitle.empty()) {
        std::printf("    menu     (no item)\n");
    } else {
        std::string path;
        // Submenus A and B above the title C print as "A > B > C".
        for (const std::string& submenu : ace.menuPath) {
            path += submenu + " > ";
        }
        std::printf("    menu     %s%s\n", path.c_str(), ace.menuTitle.c_str());
    }
    if (ace.kind == AceKind::Expression) {
        std::printf("    keyword  %s  (%s result)\n", ace.display.c_str(), ace.returnsText() ? "string" : "integer");
    } else {
        std::printf("    display  %s\n", ace.display.c_str());
    }
    for (size_t k = 0; k < ace.params.size(); ++k) {
        // Parameters are numbered from 1 while `k` counts from 0. The raw type number is printed
        // beside its name, so an unknown type can still be identified.
        std::printf("    %zu. %u %-7s %s\n", k + 1, ace.params[k].type, typeName(ace, k), ace.params[k].title.c_str());
    }
}

}  // namespace

int main() {
    // Set before the library is made, so that violations reported during loading reach it too.
    // They go to stderr and leave the listing on stdout unmixed.
    tarnwick::host::setViolationHandler([](const tarnwick::host::Violation& violation) {
        std::fprintf(stderr, "violation: %s\n", violation.describe().c_str());
    });
    try {
        // Made inside the try block, so an exception from loading ends in the message and exit
        // status 1 below.
        tarnwick::host::Library library("Tarnwick.dll");
        for (AceKind kind : {AceKind::Condition, AceKind::Action, AceKind::Expression}) {
            const auto& entries = library.vocabulary().entries(kind);
            std::printf("== %zu %ss ==\n\n", entries.size(), tarnwick::host::kindName(kind));
            for (const AceEntry& ace : entries) {
                printAce(ace);
                std::printf("\n");
            }
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "tarnwick-vocabulary: %s\n", error.what());
        return 1;
    }
    return 0;
}
