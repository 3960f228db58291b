// A call into a module made through a thin assembly thunk that notes the
// machine state just before the call and just after it returns, before any
// of the host's code runs or restores anything. The host makes every call of
// a routine, callback or mouse function through CallGuard::Invoke, which
// takes this path only while a probe listens (gaugecheck); an ordinary run
// pays one test of a pointer.
#pragma once

#include <cstdint>

namespace host {

struct CallSite;

// Registers and flags as the thunk saw them around the call. The x87
// environment is as fnstenv stores it: control, status and tag words first.
struct MachineState {
    uint32_t esp, ebx, esi, edi, ebp, eflags;
    uint32_t x87_environment[7];
    uint32_t mxcsr;

    uint16_t x87_control() const { return uint16_t(x87_environment[0]); }
    uint16_t x87_status() const { return uint16_t(x87_environment[1]); }
    uint16_t x87_tags() const { return uint16_t(x87_environment[2]); }
    // Registers of the x87 stack in use: each tag of 3 means empty.
    int x87_depth() const;
    bool direction_flag() const { return eflags & 0x400; }
};

// One probed call: what to call, then what the thunk saw. The thunk reads
// and writes it at fixed offsets (probed_call.cpp checks them).
struct ProbedCall {
    const void* function = nullptr;
    const uint32_t* arguments = nullptr;  // first argument first; all 32-bit
    uint32_t argument_count = 0;
    uint32_t returns_real = 0;    // the result comes on the x87 stack
    uint32_t host_frame = 0;      // the thunk's own
    ProbedCall* outer = nullptr;  // the thunk's own: the call this one runs inside
    MachineState before{};
    MachineState after{};
    uint32_t result_word = 0;
    uint32_t padding = 0;
    double result_real = 0;
    double seconds = 0;  // from just before the thunk to just after, host services included
};

// Calls call->function with its arguments, stdcall, and fills in the rest.
// Whatever the function left (a register, the stack pointer, the direction
// flag, the x87 and SSE state) is put back as the host had it afterwards.
extern "C" void RunProbedCall(ProbedCall* call);

// Listens to every probed call; the site is the guard's innermost.
class CallProbe {
public:
    virtual ~CallProbe() = default;
    virtual void Observe(const CallSite& site, const ProbedCall& call) = 0;
};

}  // namespace host
