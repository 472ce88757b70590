/*
 * Passes each violation to the one installed handler, which a collector replaces for its lifetime;
 * with the default handler the first report ends the process.
 */
#include "violations.h"

#include <cstdio>
#include <cstdlib>

namespace tarnwick::host {
namespace {

void printAndAbort(const Violation& violation) {
    std::fprintf(stderr, "tarnwick host: %s\n", violation.describe().c_str());
    std::fflush(stderr);
    std::abort();
}

ViolationHandler& installedHandler() {
    static auto* handler = new ViolationHandler(printAndAbort);  // outlives every static object
    return *handler;
}

}  // namespace

ViolationHandler setViolationHandler(ViolationHandler handler) {
    ViolationHandler previous = std::move(installedHandler());
    // The move left the slot unspecified, so it is refilled in either case.
    installedHandler() = handler ? std::move(handler) : ViolationHandler(printAndAbort);
    return previous;
}

void reportViolation(const Violation& violation) {
    // A copy: the handler may install another one while it runs.
    ViolationHandler handler = installedHandler();
    handler(violation);
}

// violations_ is declared before previous_, so the list exists before the handler can use it.
ViolationCollector::ViolationCollector()
    : previous_(setViolationHandler([this](const Violation& violation) { violations_.push_back(violation); })) {}

ViolationCollector::~ViolationCollector() {
    // Nested collectors must end innermost first, or a destroyed one's handler is reinstalled.
    setViolationHandler(std::move(previous_));
}

std::string ViolationCollector::describe() const {
    std::string text;
    for (const Violation& violation : violations_) {
        text += violation.describe() + "\n";
    }
    return text;
}

}  // namespace tarnwick::host
