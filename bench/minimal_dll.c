/* The smallest DLL the load figure compares Tarnwick.dll with: an entry point and one export. */
#include <windows.h>

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved) {
    (void)instance;
    (void)reason;
    (void)reserved;
    return TRUE;
}

__declspec(dllexport) int __stdcall BenchMinimal(void) {
    return 0;
}
