#include "crash_report.h"

#include <atomic>
#include <cstdint>
#include <cstdio>

namespace tarnwick::play {
namespace {

struct KnownException {
    DWORD code;
    const char* name;
};

constexpr DWORD kHeapCorruption = 0xC0000374;      // STATUS_HEAP_CORRUPTION
constexpr DWORD kStackBufferOverrun = 0xC0000409;  // STATUS_STACK_BUFFER_OVERRUN, also a fast fail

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
};

constexpr DWORD kLongestReportMs = 5000;

// An unhandled-exception filter is given no context of its own: what the play is running is
// reached through this, set while a play runs.
std::atomic<const RunningLines*> watchedLines = nullptr;
UINT crashStatus = 1;

struct Crash {
    DWORD code;
    const void* address;
};

std::string hex(uintptr_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08lX", static_cast<unsigned long>(value));
    return text;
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
    const std::string message = crashMessage(crash.code, crash.address, running);
    // Not through the C runtime, whose lock the crashed thread may hold.
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_ERROR_HANDLE), message.data(), static_cast<DWORD>(message.size()), &written, nullptr);
    return 0;
}

LONG WINAPI reportCrash(EXCEPTION_POINTERS* pointers) {
    Crash crash{pointers->ExceptionRecord->ExceptionCode, pointers->ExceptionRecord->ExceptionAddress};
    // A stack overflow leaves the crashed thread too little stack to write a message: a thread of
    // its own writes it. The wait is bounded, as that thread may need a lock the crashed one holds.
    HANDLE reporter = CreateThread(nullptr, 0, report, &crash, 0, nullptr);
    if (reporter) {
        WaitForSingleObject(reporter, kLongestReportMs);
    }
    // Beside a thread stopped at an unknown place, neither exit handlers nor DLL detaching are safe.
    TerminateProcess(GetCurrentProcess(), crashStatus);
    return EXCEPTION_EXECUTE_HANDLER;
}

}  // namespace

std::string crashMessage(DWORD code, const void* address, const std::string& running) {
    const std::string exception = "exception " + hex(code) + " at " + hex(reinterpret_cast<uintptr_t>(address));
    const char* name = nameOf(code);
    const std::string what = name ? std::string(name) + " (" + exception + ")" : exception;
    return "tarnwick-play: crashed with " + what + (running.empty() ? "" : " " + running) + "\n";
}

void reportCrashes(UINT exitStatus) {
    crashStatus = exitStatus;
    SetUnhandledExceptionFilter(reportCrash);
}

CrashWatch::CrashWatch(const RunningLines& lines) {
    watchedLines = &lines;
}

CrashWatch::~CrashWatch() {
    watchedLines = nullptr;
}

}  // namespace tarnwick::play
