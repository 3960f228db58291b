// What the process holds, for telling growth: kernel handles, GDI and USER
// objects, threads, and memory (private committed bytes and the bytes in use
// in its heaps).
#pragma once

#include <cstdint>
#include <string>

#include "result.h"

namespace host {

struct Resources {
    int64_t handles = 0, gdi_objects = 0, user_objects = 0, threads = 0;
    int64_t committed_bytes = 0, heap_bytes = 0;
};

Resources MeasureResources();

// Done when no kind grew by more than its allowance from `before` to
// `after`; else an error naming the first that did, as "kernel handles grew
// by 50 (120 to 170)". Memory may grow by `memory_allowance` bytes.
Status WithinAllowance(const Resources& before, const Resources& after, int64_t memory_allowance);

}  // namespace host
