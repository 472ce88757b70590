// Calls into the DLL that check the calling convention: every export and routine of the DLL is
// __stdcall, so it must remove exactly the arguments it was given from the stack.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>

namespace tarnwick::host {

struct CheckedResult {
    uint32_t value;         // the 32-bit result (EAX)
    int32_t leftoverBytes;  // bytes of arguments the callee left on the stack; negative: it removed too many
};

// Pushes the arguments right to left, calls the function and restores the stack pointer whatever
// the callee did with it.
CheckedResult checkedStdcall(const void* function, const uint32_t* args, size_t count);
inline CheckedResult checkedStdcall(const void* function, std::initializer_list<uint32_t> args) {
    return checkedStdcall(function, args.begin(), args.size());
}

}  // namespace tarnwick::host
