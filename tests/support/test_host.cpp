/*
 * Builds one emulated host on first use, shares it among all tests of the program, and clears the
 * spy's state around each test.
 */
#include "support/test_host.h"

#include "call_frames.h"

namespace tarnwick::test {

host::EmulatedHost& testHost() {
    // Never destroyed: the main window and the DLL stay until the process ends.
    static host::EmulatedHost* instance = [] {
        // Set before the host is built, so that violations during its construction are reported
        // too.
        host::setViolationHandler([](const host::Violation& violation) { ADD_FAILURE() << violation.describe(); });
        auto* made = new host::EmulatedHost();
        made->spy();
        return made;
    }();
    return *instance;
}

host::CallSpy& testSpy() {
    return testHost().spy();
}

int conditionIndex(std::string_view title) {
    return testHost().vocabulary().find(host::AceKind::Condition, title).index;
}

void HostTest::SetUp() {
    // Leftover messages are handled first, so the calls they cause are cleared with the record.
    host.pump();
    spy.clear();
    spy.clearFailures();
}

void HostTest::TearDown() {
    EXPECT_EQ(spy.pendingFailures(), 0u) << "an injected failure was never reached";
    EXPECT_TRUE(host::callFrames().empty()) << "a routine of the DLL is still running";
    spy.clearFailures();
}

}  // namespace tarnwick::test
