// The call spy: patches the import address table of the loaded Tarnwick.dll so that every call it
// makes to a fixed list of USER32, GDI32 and KERNEL32 functions is recorded (arguments, result,
// thread error value, and the data behind pointer arguments) and forwarded to the real function,
// or made to fail with a chosen result and error code. Functions the DLL does not import are not
// patched; every other import (the DLL's own C and C++ runtime uses KERNEL32 too) is left alone.
// Only calls on the thread that installed the spy are recorded; the spy keeps the thread error
// value as the real function left it.
#pragma once

#include "value.h"

#include <windows.h>

#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarnwick::host {

struct CallRecord {
    std::string function;
    std::vector<uint32_t> args;  // the argument words as pushed (a POINT by value is two)
    uint32_t result = 0;         // 0 for a function without result
    DWORD lastError = 0;         // the thread error value right after the call
    bool injected = false;       // failCall made it fail; the real function was not called

    // Taken when the call was made (text: item text, file or resource name) or, for results,
    // right after it (GetCursorPos, GetMenuItemRect, GetMenuStringA's text, FormatMessageA's text).
    std::optional<std::string> text;
    std::optional<MENUITEMINFOA> itemInfo;  // InsertMenuItemA, SetMenuItemInfoA, GetMenuItemInfoA (as passed)
    std::optional<MENUINFO> menuInfo;       // SetMenuInfo, GetMenuInfo (as passed)
    std::optional<TPMPARAMS> tpmParams;     // TrackPopupMenuEx, absent when null
    std::optional<POINT> point;             // GetCursorPos
    std::optional<RECT> rect;               // GetMenuItemRect

    uint32_t arg(size_t i) const { return args.at(i); }
    template <typename T>
    T argAs(size_t i) const {  // a handle or pointer argument: argAs<HMENU>(0)
        static_assert(sizeof(T) == sizeof(uint32_t));
        T value;
        uint32_t raw = args.at(i);
        std::memcpy(&value, &raw, sizeof value);
        return value;
    }
    std::string describe() const;  // DestroyMenu(0x1004A) -> 1, error 0
};

class CallSpy {
  public:
    static CallSpy& instance();

    // Patches the DLL's imports; again with the same module it does nothing. HostError for another
    // module.
    void install(HMODULE module);
    bool installed() const { return module_ != nullptr; }
    // The module was unloaded (FreeLibrary): the spy can be installed on the next one. What the DLL
    // called while it detached is recorded.
    void moduleUnloaded();

    static const std::vector<std::string_view>& spiedFunctions();  // the fixed list
    bool patched(std::string_view function) const;                 // the DLL imports it and the spy sits there
    // The spy's own entry for a function of the list, callable as the function itself (for tests
    // of the spy); it records like a call from the DLL and forwards to the real function.
    const void* entry(std::string_view function) const;

    const std::vector<CallRecord>& calls() const { return calls_; }
    std::vector<CallRecord> calls(std::string_view function) const;
    size_t count(std::string_view function) const;
    std::string describe() const;  // every record, one a line
    void clear() { calls_.clear(); }

    // The nth call of the function from now on (1 = the next one) does not reach the real
    // function: the spy sets the thread error value to lastError and returns returnValue. HostError
    // for a function the DLL does not import.
    void failCall(std::string_view function, int nth, uint32_t returnValue, DWORD lastError);
    // The nth call of the function from now on reaches the real function, which then leaves
    // lastError as the thread error value: a call that works by its result but leaves an error, as
    // some of Wine's do. The record is not marked injected (its result is real).
    void leaveError(std::string_view function, int nth, DWORD lastError);
    // The nth call of the function from now on waits until the event `release` is set, then
    // reaches the real function as usual: a Windows call that blocks, for tests of what watches
    // the DLL from another thread.
    void blockCall(std::string_view function, int nth, HANDLE release);
    // The nth call of the function from now on does not reach the real function: the spy returns
    // returnValue and leaves the thread error value as it was before the call, as Wine's calls do
    // on a missing item or a dead handle.
    void failCallKeepingError(std::string_view function, int nth, uint32_t returnValue);
    size_t pendingFailures() const { return failures_.size(); }
    void clearFailures() { failures_.clear(); }

    // Used by the hooks.
    struct Failure {
        std::string function;
        int remaining;
        uint32_t returnValue;
        DWORD lastError;
        bool reachesFunction = false;  // leaveError: the real function runs, then lastError is left
        HANDLE holdUntil = nullptr;    // blockCall: the call waits for this event, then runs as usual
        bool keepsError = false;       // failCallKeepingError: the thread error value stays as it was
    };
    bool recording() const;
    size_t begin(const char* function, std::vector<uint32_t> args);
    std::optional<Failure> takeFailure(const char* function);
    CallRecord& record(size_t at) { return calls_[at]; }

  private:
    CallSpy() = default;

    HMODULE module_ = nullptr;
    DWORD thread_ = 0;
    std::vector<CallRecord> calls_;
    std::vector<Failure> failures_;
};

}  // namespace tarnwick::host
