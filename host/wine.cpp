/*
 * Combines one cached probe of ntdll with a flag that can override it.
 */
#include "wine.h"

#include <windows.h>

namespace tarnwick::host {
namespace {

bool asOnWindows = false;

bool ntdllHasWineVersion() {
    const HMODULE ntdll = GetModuleHandleA("ntdll.dll");
    return ntdll && GetProcAddress(ntdll, "wine_get_version");
}

}  // namespace

bool runsUnderWine() {
    // The probe runs once; the flag is read after it at every call.
    static const bool wine = ntdllHasWineVersion();
    return wine && !asOnWindows;
}

AsOnWindows::AsOnWindows() {
    asOnWindows = true;
}

AsOnWindows::~AsOnWindows() {
    asOnWindows = false;
}

}  // namespace tarnwick::host
