#include "checked_call.h"

extern "C" uint32_t tarnwick_checked_call(const void* function,
                                          const uint32_t* args,
                                          uint32_t count,
                                          int32_t* leftoverBytes);

// The stack pointer before the pushes is kept in EDI, which a __stdcall callee preserves; the
// difference after the call is what the callee left behind.
asm(R"(
    .text
    .globl _tarnwick_checked_call
    .def _tarnwick_checked_call; .scl 2; .type 32; .endef
_tarnwick_checked_call:
    pushl %ebp
    movl %esp, %ebp
    pushl %ebx
    pushl %esi
    pushl %edi
    movl 16(%ebp), %ecx
    movl 12(%ebp), %edx
    movl %esp, %edi
1:
    testl %ecx, %ecx
    jz 2f
    decl %ecx
    pushl (%edx,%ecx,4)
    jmp 1b
2:
    call *8(%ebp)
    movl %edi, %ecx
    subl %esp, %ecx
    movl %edi, %esp
    movl 20(%ebp), %edx
    movl %ecx, (%edx)
    popl %edi
    popl %esi
    popl %ebx
    popl %ebp
    ret
)");

namespace tarnwick::host {

CheckedResult checkedStdcall(const void* function, const uint32_t* args, size_t count) {
    CheckedResult result{};
    result.value = tarnwick_checked_call(function, args, static_cast<uint32_t>(count), &result.leftoverBytes);
    return result;
}

}  // namespace tarnwick::host
