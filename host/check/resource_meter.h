// What the process holds, for telling growth: kernel handles, GDI and USER
// objects, threads, and memory (private committed bytes and the bytes in use
// in its heaps).
#pragma once

#include <cstdint>
#include <string>

namespace host {

struct Resources {
    int64_t handles = 0, gdi_objects = 0, user_objects = 0, threads = 0;
    int64_t committed_bytes = 0, heap_bytes = 0;
};

Resources MeasureResources();

// The first kind that grew by more than its allowance from `before` to
// `after`, as "kernel handles grew by 50 (120 to 170)"; "" when none did.
// Memory may grow by `memory_allowance` bytes.
std::string Growth(const Resources& before, const Resources& after, int64_t memory_allowance);

}  // namespace host
