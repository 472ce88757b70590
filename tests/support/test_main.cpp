// The main of every test program. A crash must not start Wine's debugger, which waits forever:
// the unhandled-exception filter prints the fault and ends the program with exit code 3. The
// program ends only once every thread it started is set up (see waitUntilEveryThreadHasStarted).
#include "expected_vocabulary.h"
#include "hosted_object.h"

#include <windows.h>

#include <tlhelp32.h>

#include <gtest/gtest.h>

#include <atomic>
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

// The threads that the loader has attached and that have not ended. Wine has set a thread up
// (its segment registers and signal handling) before the loader attaches it.
std::atomic<int> attachedThreads{0};

void NTAPI countAttachedThreads(PVOID, DWORD reason, PVOID) {
    if (reason == DLL_THREAD_ATTACH) {
        ++attachedThreads;
    } else if (reason == DLL_THREAD_DETACH) {
        --attachedThreads;
    }
}

// The loader calls the program's TLS callbacks on every thread's start and end.
__attribute__((section(".CRT$XLT"), used)) const PIMAGE_TLS_CALLBACK threadCallback = countAttachedThreads;

int otherThreadsOfThisProcess() {
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    if (snapshot == INVALID_HANDLE_VALUE) {
        return 0;
    }
    int count = 0;
    THREADENTRY32 thread{};
    thread.dwSize = sizeof thread;
    for (BOOL more = Thread32First(snapshot, &thread); more; more = Thread32Next(snapshot, &thread)) {
        count += thread.th32OwnerProcessID == GetCurrentProcessId() ? 1 : 0;
    }
    CloseHandle(snapshot);
    return count - 1;
}

// Wine kills the threads that still run when the process ends, and one that it kills while it is
// still being set up faults in Wine's own signal handler, where no exception filter sees it: the
// program dies on SIGSEGV after all its tests passed. GoogleTest starts such a thread (the watcher
// of its per-thread state) at the first trace or failure, which can come at the end of the last
// test. So the program ends only once every thread has started, or after five seconds.
void waitUntilEveryThreadHasStarted() {
    for (int waited = 0; waited < 5000 && otherThreadsOfThisProcess() > attachedThreads; waited += 5) {
        Sleep(5);
    }
}

}  // namespace

int main(int argc, char** argv) {
    SetUnhandledExceptionFilter(reportFault);
    ::testing::InitGoogleTest(&argc, argv);
    // On Tarnwick with extras, the tests of the fixed vocabulary see its triggers alone; the extras'
    // own tests see every trigger.
    if (TARNWICK_EXTRAS) {
        tarnwick::host::HostedObject::keepOnlyTriggersBelow(kFixedConditionCount);
    }
    const int result = RUN_ALL_TESTS();
    waitUntilEveryThreadHasStarted();
    return result;
}
