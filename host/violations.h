// Faults of the DLL that the host detects: a routine that reads too many or too few parameters or
// the wrong kind, a wrong parameter id, a string result the info entry does not announce, a
// routine that leaves the stack unbalanced, a write past a host buffer, a service called out of
// place. They go to one process-wide handler; the default prints the violation and aborts.
#pragma once

#include "value.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tarnwick::host {

struct Violation {
    Violation(std::string subject, std::string what, std::optional<AceKind> kind = std::nullopt, int index = -1)
        : subject(std::move(subject)), what(std::move(what)), kind(kind), index(index) {}

    std::string subject;          // what misbehaved: action 6 "Add Item", export GetInfos, service get string buffer
    std::string what;             // what went wrong
    std::optional<AceKind> kind;  // the ACE, when the violation belongs to one
    int index = -1;

    std::string describe() const { return subject + ": " + what; }
};

using ViolationHandler = std::function<void(const Violation&)>;

// Installs a handler and returns the one it replaces; an empty handler restores the default.
ViolationHandler setViolationHandler(ViolationHandler handler);
void reportViolation(const Violation& violation);

// Collects the violations reported while it lives instead of passing them on; the handler that was
// installed before comes back at its end.
class ViolationCollector {
  public:
    ViolationCollector();
    ~ViolationCollector();
    ViolationCollector(const ViolationCollector&) = delete;
    ViolationCollector& operator=(const ViolationCollector&) = delete;

    const std::vector<Violation>& violations() const { return violations_; }
    std::string describe() const;  // one violation a line
    void clear() { violations_.clear(); }

  private:
    std::vector<Violation> violations_;
    ViolationHandler previous_;
};

}  // namespace tarnwick::host
