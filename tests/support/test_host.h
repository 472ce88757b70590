// The emulated host of a test program and the fixture that suites use with it.
#pragma once

#include "call_spy.h"
#include "emulated_host.h"
#include "hosted_object.h"
#include "violations.h"

#include <gtest/gtest.h>

#include <string_view>

namespace tarnwick::test {

// The program's emulated host, made at the first use with the call spy installed on the DLL.
// Every violation of the host contract fails the running test with the ACE and what went wrong.
host::EmulatedHost& testHost();
host::CallSpy& testSpy();

// The index of the condition with that editor title: how the DLL's triggers name it.
int conditionIndex(std::string_view title);

// Starts each test with an empty call record, and fails a test that leaves an injected failure
// unused (the call it was meant for never came) or leaves a routine of the DLL running.
class HostTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    host::EmulatedHost& host = testHost();
    host::CallSpy& spy = testSpy();
};

}  // namespace tarnwick::test
