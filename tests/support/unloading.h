// The library's unloading as the host makes it, for the suites that check what the DLL does then:
// FreeLibrary after every object has ended, and the DLL loaded again for the next test.
#pragma once

#include "support/test_host.h"

#include <string>
#include <vector>

namespace tarnwick::test {

class UnloadingTest : public HostTest {
  protected:
    void TearDown() override {
        host.loadLibrary();
        host.spy();
        HostTest::TearDown();
    }

    // Unloads the DLL and gives the USER32 and GDI32 calls it made while it detached.
    std::vector<std::string> callsOfTheUnloading() {
        spy.clear();
        host.unloadLibrary();
        std::vector<std::string> made;
        for (const host::CallRecord& call : spy.calls()) {
            if (call.function != "GetLastError" && call.function != "SetLastError") {
                made.push_back(call.function);
            }
        }
        return made;
    }
};

}  // namespace tarnwick::test
