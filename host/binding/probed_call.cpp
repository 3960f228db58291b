#include "probed_call.h"

#include <cstddef>

namespace host {

int MachineState::x87_depth() const {
    int depth = 0;
    for (int i = 0; i < 8; ++i) depth += ((x87_tags() >> (2 * i)) & 3) != 3;
    return depth;
}

// The thunk below reads and writes these offsets.
static_assert(offsetof(ProbedCall, function) == 0 && offsetof(ProbedCall, arguments) == 4);
static_assert(offsetof(ProbedCall, argument_count) == 8 && offsetof(ProbedCall, returns_real) == 12);
static_assert(offsetof(ProbedCall, host_frame) == 16 && offsetof(ProbedCall, outer) == 20);
static_assert(offsetof(ProbedCall, before) == 24 && offsetof(ProbedCall, after) == 80);
static_assert(offsetof(ProbedCall, result_word) == 136 && offsetof(ProbedCall, result_real) == 144);
static_assert(offsetof(MachineState, eflags) == 20 && offsetof(MachineState, x87_environment) == 24 &&
              offsetof(MachineState, mxcsr) == 52 && sizeof(MachineState) == 56);

// The callee-saved registers get values of their own before the call, so
// that a callee that overwrites one cannot do it unseen by luck. After the
// call nothing but memory is trusted: the innermost call is found through a
// variable (module calls run on one thread at a time), the host's frame from
// it, and only then is a stack used again.
asm(R"(
    .intel_syntax noprefix
    .data
    .balign 4
_innermost_probed_call: .long 0
_probed_call_result: .long 0
    .text
    .globl _RunProbedCall
    .def _RunProbedCall; .scl 2; .type 32; .endef
_RunProbedCall:
    push ebp
    mov ebp, esp
    push ebx
    push esi
    push edi
    mov edx, [ebp+8]
    mov [edx+16], ebp
    mov eax, [_innermost_probed_call]
    mov [edx+20], eax
    mov [_innermost_probed_call], edx
    mov ecx, [edx+8]
    mov esi, [edx+4]
1:  test ecx, ecx
    jz 2f
    dec ecx
    push dword ptr [esi+ecx*4]
    jmp 1b
2:  mov ebx, 0x0EB0C0DE
    mov esi, 0x0E51C0DE
    mov edi, 0x0ED1C0DE
    mov [edx+24+0], esp
    mov [edx+24+4], ebx
    mov [edx+24+8], esi
    mov [edx+24+12], edi
    mov [edx+24+16], ebp
    pushfd
    pop eax
    mov [edx+24+20], eax
    fnstenv [edx+24+24]
    fldcw [edx+24+24]
    stmxcsr [edx+24+52]
    call dword ptr [edx]
    mov [_probed_call_result], eax
    mov eax, [_innermost_probed_call]
    mov [eax+80+0], esp
    mov [eax+80+4], ebx
    mov [eax+80+8], esi
    mov [eax+80+12], edi
    mov [eax+80+16], ebp
    mov ebp, [eax+16]
    lea esp, [ebp-12]
    pushfd
    pop edx
    mov [eax+80+20], edx
    cld
    fnstenv [eax+80+24]
    fldcw [eax+80+24]
    stmxcsr [eax+80+52]
    mov edx, [_probed_call_result]
    mov [eax+136], edx
    cmp dword ptr [eax+12], 0
    je 3f
    fstp qword ptr [eax+144]
3:  fninit
    fldcw [eax+24+24]
    ldmxcsr [eax+24+52]
    mov edx, [eax+20]
    mov [_innermost_probed_call], edx
    pop edi
    pop esi
    pop ebx
    pop ebp
    ret
    .att_syntax prefix
)");

}  // namespace host
