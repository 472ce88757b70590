// What Tarnwick.dll keeps on the heap, measured two ways. The DLL's C runtime is msvcrt.dll, whose
// heap the benchmark program shares:
// - DllHeapCount patches the DLL's imports of malloc, calloc, realloc and free and counts the bytes
//   of the blocks the DLL holds (the sizes it asked for, read back with _msize when it lets go);
// - msvcrtHeapInUse walks msvcrt's heap (HeapWalk) and adds up the busy blocks, whoever holds them,
//   the heap's rounding of each block included.
#pragma once

#include <windows.h>

namespace tarnwick::bench {

struct DllHeapCount {
    long long bytes = 0;  // held now, counted from the patching on
    long long blocks = 0;

    // Patches the imports of the loaded DLL; again for the same module it does nothing.
    static void install(HMODULE dll);
    static DllHeapCount now();
};

struct HeapInUse {
    long long bytes = 0;
    long long blocks = 0;
};
HeapInUse msvcrtHeapInUse();

}  // namespace tarnwick::bench
