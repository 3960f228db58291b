// The board a host shares with each child process it starts (a runner, or a
// tool studying a gauge from within a process of its own): one section of
// memory both map, at the same layout in both, since both are this build's.
// The child keeps on it what the host needs should it never answer again
// (the calls in progress, a fault in a thread of its own, its memory running
// out), and the two hand each other messages through it, one at a time each
// way. The host reads all of it as hostile: a module in the child may have
// written anything there.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>

#include "call_guard.h"

namespace host {

constexpr uint32_t kBoardMagic = 0x31424847;  // "GHB1"
// The longest message either way; a longer one is refused.
constexpr uint32_t kMessageCapacity = 1 << 20;

// A fault in a thread of the child's own that nothing in the child handled,
// written by the child as it ends itself, before anything that could block.
struct FaultRecord {
    volatile LONG written;  // 1 once the raw fields are whole, 2 once the module is named too
    uint32_t thread;        // the faulting thread's id
    // 1 when it was a thread of the host's own in the child (its first, or the
    // one gauge calls run on), not one the module started
    uint32_t host_thread;
    uint32_t code, flags, address;
    uint32_t parameter_count;
    uint32_t parameters[4];
    uint32_t module_base;  // of the module that holds the address, 0 if none is known
    wchar_t module_path[MAX_PATH];
};

// One way of the message channel: its sender raises `sequence` once the
// message is whole; a receiver that went to sleep raised `waits` first and
// is woken through its event.
struct Mailbox {
    volatile LONG sequence;
    volatile LONG waits;
    uint32_t length;
    uint8_t bytes[kMessageCapacity];
};

struct ChildBoard {
    uint32_t magic;
    uint32_t size;
    volatile LONG ready;             // the child has taken up the board
    volatile LONG memory_exhausted;  // an allocation of the child's own failed
    // The child's own word that it is done and ends with that status: an
    // end without it was not the child's own doing.
    volatile LONG finished;
    volatile LONG finished_status;
    // The calls the child's guard has in progress (CallGuard::PublishActivityAt).
    CallActivity activity;
    // Raised as each message is taken and answered, and by long host work as
    // it goes on: with activity.turns, what the host watches for progress.
    volatile LONG progress;
    FaultRecord fault;
    Mailbox down;  // host to child
    Mailbox up;    // child to host
};

// The child's exit status when it ended itself for a fault of a thread of
// its own (written to the board first), and when it ran out of memory.
constexpr UINT kChildFaultExit = 0xE0474601;
constexpr UINT kChildMemoryExit = 0xE0474602;

}  // namespace host
