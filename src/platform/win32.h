// The Windows calls that the object makes in several places, each platform quirk handled once,
// and the two ways a call is judged.
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>

namespace tarnwick {

// Windows' menu records as the object passes them: the ANSI forms of the 32-bit platform, with
// cbSize set and every member zero but those the caller fills for the mask.
static_assert(sizeof(MENUITEMINFOA) == 48);
static_assert(sizeof(MENUINFO) == 28);

inline MENUITEMINFOA newItemInfo(UINT mask) {
    MENUITEMINFOA info{};
    info.cbSize = sizeof info;
    info.fMask = mask;
    return info;
}

inline MENUINFO newMenuInfo(DWORD mask) {
    MENUINFO info{};
    info.cbSize = sizeof info;
    info.fMask = mask;
    return info;
}

// The two ways a Windows call is judged. Each gives the code to report when the call failed and
// nothing when it succeeded; the caller reports with reportError and decides whether to go on.

// Judged by its result: pass the call itself, `failureByResult(DeleteMenu(...))`. A zero result
// (FALSE, 0, a null handle) is a failure, and its code is GetLastError() read right after the
// call, whatever it is: Wine leaves 0 after some failures, and a failure is reported all the same.
template <typename Result>
std::optional<int32_t> failureByResult(Result result) {
    if (result) {
        return std::nullopt;
    }
    return static_cast<int32_t>(GetLastError());
}

// Judged by the thread error value: clears it immediately before `calls` (a lambda holding only
// the judged call or calls), and a non-zero value afterwards is the failure and its code. This
// keeps an older failure, of the host or an earlier step, from passing as the call's own.
template <typename Calls>
std::optional<int32_t> failureByThreadError(Calls&& calls) {
    SetLastError(0);
    calls();
    const DWORD error = GetLastError();
    if (error == 0) {
        return std::nullopt;
    }
    return static_cast<int32_t>(error);
}

// For Windows calls that the object makes for its own bookkeeping, which no action's steps name
// (reads before a change, releases, the bounds of a range): gives the thread error value back at
// the end of its scope as it was at the start, so that a judged call that fails without setting an
// error reports what the action's own steps left.
class ThreadErrorKeeper {
  public:
    ThreadErrorKeeper() : error_(GetLastError()) {}
    ~ThreadErrorKeeper() {
        if (GetLastError() != error_) {
            SetLastError(error_);
        }
    }
    ThreadErrorKeeper(const ThreadErrorKeeper&) = delete;
    ThreadErrorKeeper& operator=(const ThreadErrorKeeper&) = delete;

  private:
    DWORD error_;
};

}  // namespace tarnwick
