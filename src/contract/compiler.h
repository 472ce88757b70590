// The only compiler-specific spellings in the DLL's sources, so that everything else is standard
// C++ and Win32: MSVC, MinGW-w64 GCC and Clang read these alike.
#pragma once

// The host calls the exports and the ACE routines, and the object calls the host's services, with
// the stdcall convention: arguments pushed right to left, the callee removes them.
#define TARNWICK_STDCALL __stdcall

// No export attribute: resources/exports.def names the exports undecorated, and MSVC's link and
// the MinGW linkers (with the stdcall fix-up) both map those names to the stdcall symbols.
