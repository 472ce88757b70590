#include "crash_report.h"

#include "text.h"

#include <atomic>
#include <csignal>
#include <cstdint>

namespace tarnwick::play {
namespace {

struct KnownException {
    DWORD code;
    const char* name;
};

constexpr DWORD kHeapCorruption = 0xC0000374;      // STATUS_HEAP_CORRUPTION
constexpr DWORD kStackBufferOverrun = 0xC0000409;  // STATUS_STACK_BUFFER_OVERRUN, also a fast fail
constexpr DWORD kWineAssertion = 0x80000101;       // EXCEPTION_WINE_ASSERTION, an assert() in Wine's Unix side

constexpr KnownException kKnownExceptions[] = {
    {EXCEPTION_ACCESS_VIOLATION, "an access violation"},
    {EXCEPTION_STACK_OVERFLOW, "a stack overflow"},
    {EXCEPTION_INT_DIVIDE_BY_ZERO, "an integer division by zero"},
    {EXCEPTION_INT_OVERFLOW, "an integer overflow"},
    {EXCEPTION_FLT_DIVIDE_BY_ZERO, "a floating-point division by zero"},
    {EXCEPTION_ILLEGAL_INSTRUCTION, "an illegal instruction"},
    {EXCEPTION_PRIV_INSTRUCTION, "a privileged instruction"},
    {EXCEPTION_IN_PAGE_ERROR, "a page that could not be read in"},
    {EXCEPTION_BREAKPOINT, "a breakpoint"},
    {kHeapCorruption, "a corrupted heap"},
    {kStackBufferOverrun, "a stack buffer overrun"},
    {kWineAssertion, "an assertion that failed inside Wine"},
};

constexpr DWORD kLongestReportMs = 5000;

// An unhandled-exception filter is given no context of its own: what the play is running is
// reached through this, set while a play runs.
std::atomic<const RunningLines*> watchedLines = nullptr;
UINT crashStatus = 1;

// What crashed: an exception, or the C runtime's abort when `aborted`.
struct Crash {
    DWORD code;
    const void* address;
    bool aborted;
};

// A 32-bit process: an address fits in eight digits.
std::string hex(uintptr_t value) {
    return "0x" + hexDigits(static_cast<unsigned>(value), 8);
}

const char* nameOf(DWORD code) {
    for (const KnownException& known : kKnownExceptions) {
        if (known.code == code) {
            return known.name;
        }
    }
    return nullptr;
}

DWORD WINAPI report(void* crashed) {
    const Crash& crash = *static_cast<const Crash*>(crashed);
    const RunningLines* lines = watchedLines.load();
    const std::string running = lines ? lines->describeIfFree().value_or("") : "";
    const std::string message =
        crash.aborted ? abortMessage(running) : crashMessage(crash.code, crash.address, running);
    // Not through the C runtime, whose lock the crashed thread may hold.
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_ERROR_HANDLE), message.data(), static_cast<DWORD>(message.size()), &written, nullptr);
    return 0;
}

[[noreturn]] void reportAndEnd(Crash crash) {
    // A stack overflow leaves the crashed thread too little stack to write a message: a thread of
    // its own writes it. The wait is bounded, as that thread may need a lock the crashed one holds.
    HANDLE reporter = CreateThread(nullptr, 0, report, &crash, 0, nullptr);
    if (reporter) {
        WaitForSingleObject(reporter, kLongestReportMs);
    }
    // Beside a thread stopped at an unknown place, neither exit handlers nor DLL detaching are safe.
    TerminateProcess(GetCurrentProcess(), crashStatus);
    ExitProcess(crashStatus);  // never reached: TerminateProcess on the own process does not return
}

LONG WINAPI reportCrash(EXCEPTION_POINTERS* pointers) {
    reportAndEnd({pointers->ExceptionRecord->ExceptionCode, pointers->ExceptionRecord->ExceptionAddress, false});
}

// Wine raises its assertion inside the frames of its own callbacks into the program, whose
// unwinding ends the process (status 41, STATUS_INVALID_UNWIND_TARGET) before any
// unhandled-exception filter runs: it is reported when it is raised, before any frame sees it.
LONG WINAPI reportWineAssertion(EXCEPTION_POINTERS* pointers) {
    if (pointers->ExceptionRecord->ExceptionCode == kWineAssertion) {
        reportCrash(pointers);
    }
    return EXCEPTION_CONTINUE_SEARCH;
}

// abort() (std::terminate's too) raises SIGABRT, then ends the process with status 3 saying only
// "abnormal program termination".
void reportAbort(int /*signal*/) {
    reportAndEnd({0, nullptr, true});
}

}  // namespace

namespace {

std::string crashedWith(const std::string& what, const std::string& running) {
    return "tarnwick-play: crashed with " + what + (running.empty() ? "" : " " + running) + "\n";
}

}  // namespace

std::string crashMessage(DWORD code, const void* address, const std::string& running) {
    const std::string exception = "exception " + hex(code) + " at " + hex(reinterpret_cast<uintptr_t>(address));
    const char* name = nameOf(code);
    return crashedWith(name ? std::string(name) + " (" + exception + ")" : exception, running);
}

std::string abortMessage(const std::string& running) {
    return crashedWith("an abort (abort() was called)", running);
}

void reportCrashes(UINT exitStatus) {
    crashStatus = exitStatus;
    SetUnhandledExceptionFilter(reportCrash);
    AddVectoredExceptionHandler(1, reportWineAssertion);
    std::signal(SIGABRT, reportAbort);
}

CrashWatch::CrashWatch(const RunningLines& lines) {
    watchedLines = &lines;
}

CrashWatch::~CrashWatch() {
    watchedLines = nullptr;
}

}  // namespace tarnwick::play
