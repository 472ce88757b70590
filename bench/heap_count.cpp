/*
 * Counts the heap blocks that one DLL holds by putting wrappers in the place of four msvcrt
 * functions in its import table, and separately adds up the busy blocks of msvcrt's whole heap.
 * install keeps the replaced addresses, through which the wrappers pass their calls on, and the
 * wrappers update the shared total that now copies out. The total has no lock, so the DLL must not
 * allocate from several threads while it is counted.
 */
#include "heap_count.h"

#include <malloc.h>

#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>

namespace tarnwick::bench {
namespace {

using Malloc = void*(__cdecl*)(size_t);
using Calloc = void*(__cdecl*)(size_t, size_t);
using Realloc = void*(__cdecl*)(void*, size_t);
using Free = void(__cdecl*)(void*);

Malloc realMalloc = nullptr;
Calloc realCalloc = nullptr;
Realloc realRealloc = nullptr;
Free realFree = nullptr;
HMODULE patchedModule = nullptr;
// Can fall below zero, as blocks from before install are subtracted when freed. Only differences
// between readings mean something.
DllHeapCount held;

long long sizeOf(void* block) {
    return block ? static_cast<long long>(_msize(block)) : 0;
}

void* __cdecl countedMalloc(size_t size) {
    void* block = realMalloc(size);
    if (block) {
        held.bytes += sizeOf(block);
        ++held.blocks;
    }
    return block;
}

void* __cdecl countedCalloc(size_t count, size_t size) {
    void* block = realCalloc(count, size);
    if (block) {
        held.bytes += sizeOf(block);
        ++held.blocks;
    }
    return block;
}

void* __cdecl countedRealloc(void* old, size_t size) {
    // Read first, because the old block may be gone after the call.
    const long long oldSize = sizeOf(old);
    void* block = realRealloc(old, size);
    // Growing a block from 16 to 40 bytes adds 24 bytes and no block, while a null old adds a
    // block as malloc does. A failure with a size above zero leaves the old block and the totals
    // alone.
    if (block) {
        held.bytes += sizeOf(block) - oldSize;
        held.blocks += old ? 0 : 1;
    } else if (old && size == 0) {  // msvcrt frees the block
        held.bytes -= oldSize;
        --held.blocks;
    }
    return block;
}

void __cdecl countedFree(void* block) {
    if (block) {
        held.bytes -= sizeOf(block);
        --held.blocks;
    }
    realFree(block);
}

// Replaces the address that the module's import table holds for `library`'s `function`, and
// gives the one it held.
void* patchImport(HMODULE module, const char* library, const char* function, void* replacement) {
    const auto* base = reinterpret_cast<const uint8_t*>(module);
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS32*>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY& imports = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    for (auto* entry = reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(base + imports.VirtualAddress); entry->Name;
         ++entry) {
        if (_stricmp(reinterpret_cast<const char*>(base + entry->Name), library) != 0) {
            continue;
        }
        // The first table keeps the names, while the loader has written the addresses over the
        // second. The two run in step.
        const DWORD namesAt = entry->OriginalFirstThunk ? entry->OriginalFirstThunk : entry->FirstThunk;
        const auto* names = reinterpret_cast<const IMAGE_THUNK_DATA32*>(base + namesAt);
        auto* addresses = reinterpret_cast<IMAGE_THUNK_DATA32*>(const_cast<uint8_t*>(base) + entry->FirstThunk);
        for (; names->u1.AddressOfData; ++names, ++addresses) {
            if (IMAGE_SNAP_BY_ORDINAL32(names->u1.Ordinal)) {
                continue;
            }
            const auto* byName = reinterpret_cast<const IMAGE_IMPORT_BY_NAME*>(base + names->u1.AddressOfData);
            if (std::strcmp(reinterpret_cast<const char*>(byName->Name), function) != 0) {
                continue;
            }
            void* previous = reinterpret_cast<void*>(static_cast<uintptr_t>(addresses->u1.Function));
            DWORD protection;
            // The import table may be read-only, so it is opened for the write and its protection
            // restored afterwards.
            VirtualProtect(&addresses->u1.Function, sizeof addresses->u1.Function, PAGE_READWRITE, &protection);
            addresses->u1.Function = static_cast<DWORD>(reinterpret_cast<uintptr_t>(replacement));
            VirtualProtect(&addresses->u1.Function, sizeof addresses->u1.Function, protection, &protection);
            return previous;
        }
    }
    throw std::runtime_error(std::string("the DLL does not import ") + function + " from " + library);
}

template <typename F>
F patch(HMODULE module, const char* function, F replacement) {
    return reinterpret_cast<F>(patchImport(module, "msvcrt.dll", function, reinterpret_cast<void*>(replacement)));
}

}  // namespace

void DllHeapCount::install(HMODULE dll) {
    // Patching twice would store the wrappers as the real functions, and they would call
    // themselves without end.
    if (patchedModule == dll) {
        return;
    }
    if (patchedModule) {
        throw std::runtime_error("the heap count is already installed in another module");
    }
    realMalloc = patch(dll, "malloc", &countedMalloc);
    realCalloc = patch(dll, "calloc", &countedCalloc);
    realRealloc = patch(dll, "realloc", &countedRealloc);
    realFree = patch(dll, "free", &countedFree);
    patchedModule = dll;
}

DllHeapCount DllHeapCount::now() {
    return held;
}

HeapInUse msvcrtHeapInUse() {
    const HANDLE heap = reinterpret_cast<HANDLE>(_get_heap_handle());
    HeapInUse inUse;
    // Held for the whole walk, so that other threads cannot change the heap between two steps.
    HeapLock(heap);
    PROCESS_HEAP_ENTRY entry{};
    while (HeapWalk(heap, &entry)) {
        if (entry.wFlags & PROCESS_HEAP_ENTRY_BUSY) {
            inUse.bytes += entry.cbData + entry.cbOverhead;
            ++inUse.blocks;
        }
    }
    HeapUnlock(heap);
    return inUse;
}

}  // namespace tarnwick::bench
