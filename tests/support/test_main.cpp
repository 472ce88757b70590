// The main of every test program. A crash must not start Wine's debugger, which waits forever:
// the unhandled-exception filter prints the fault and ends the program with exit code 3.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>

namespace {

LONG WINAPI reportFault(EXCEPTION_POINTERS* pointers) {
    const EXCEPTION_RECORD& fault = *pointers->ExceptionRecord;
    char module[MAX_PATH] = "?";
    HMODULE faulting = nullptr;
    if (GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                           static_cast<const char*>(fault.ExceptionAddress), &faulting)) {
        GetModuleFileNameA(faulting, module, sizeof module);
    }
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::fprintf(stderr, "FATAL: exception 0x%08lX at address %p (%s+0x%lX)%s%s%s%s\n", fault.ExceptionCode,
                 fault.ExceptionAddress, module,
                 static_cast<unsigned long>(static_cast<const char*>(fault.ExceptionAddress) -
                                            reinterpret_cast<const char*>(faulting)),
                 test ? " in " : "", test ? test->test_suite_name() : "", test ? "." : "", test ? test->name() : "");
    std::fflush(stderr);
    ExitProcess(3);
}

}  // namespace

int main(int argc, char** argv) {
    SetUnhandledExceptionFilter(reportFault);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
