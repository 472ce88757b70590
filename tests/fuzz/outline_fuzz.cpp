// The outline's reader and writer, fuzzed: whatever reads is written, and the written text reads
// again under the same rules and is written as the same text. An outline that a build reads, Apply
// Menu State (which holds it to fewer rules) reads too, and writes the same. A fault ends the run
// with the input saved by libFuzzer.
#include "store/extras/outline.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

namespace {

using tarnwick::OutlineRules;

[[noreturn]] void fault(const char* what, const std::string& detail) {
    std::fprintf(stderr, "outline fuzz: %s\n%s\n", what, detail.c_str());
    std::abort();
}

// The text written of what reads, checked to read and write again as itself; nothing when the
// reader refuses the input.
std::optional<std::string> writtenStably(std::string_view text, OutlineRules rules) {
    const tarnwick::OutlineReading reading = tarnwick::readOutline(text, rules);
    if (reading.problem) {
        return std::nullopt;
    }
    const std::string written = tarnwick::writeOutline(reading.items);
    const tarnwick::OutlineReading again = tarnwick::readOutline(written, rules);
    if (again.problem) {
        fault("the written text does not read", again.problem->text() + "\n" + written);
    }
    if (const std::string rewritten = tarnwick::writeOutline(again.items); rewritten != written) {
        fault("written again, the text differs", written + "\n--- again:\n" + rewritten);
    }
    return written;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::optional<std::string> wholeMenu = writtenStably(text, OutlineRules::WholeMenu);
    const std::optional<std::string> itemsOnly = writtenStably(text, OutlineRules::ItemsOnly);
    if (wholeMenu && wholeMenu != itemsOnly) {
        fault("a build reads it, and Apply Menu State reads it otherwise", std::string(text));
    }
    return 0;
}
