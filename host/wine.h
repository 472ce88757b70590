// Whether the program runs under Wine rather than Windows, for the stand-ins that make up for what
// Wine does not do (a message it never sends, a call that never returns) and must not run on
// Windows, where they would do a second time what Windows does.
#pragma once

namespace tarnwick::host {

// True under Wine: its ntdll exports wine_get_version, which Windows' does not.
bool runsUnderWine();

// While it lives, runsUnderWine() answers false, so that a test sees a stand-in left out as it
// would be on Windows. One at a time, on the host's one thread.
class AsOnWindows {
  public:
    AsOnWindows();
    ~AsOnWindows();
    AsOnWindows(const AsOnWindows&) = delete;
    AsOnWindows& operator=(const AsOnWindows&) = delete;
};

}  // namespace tarnwick::host
