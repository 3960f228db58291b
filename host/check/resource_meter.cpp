#include "resource_meter.h"

#include <windows.h>

#include <vector>

#include "process_census.h"

namespace host {

namespace {

// Where the system does not count a process's handles (Wine answers 0), the
// slot a new handle gets stands in: handles left open fill the table, so
// new ones land ever higher.
int64_t NextHandleSlot() {
    HANDLE probe = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    if (!probe) return 0;
    CloseHandle(probe);
    // Handle values go up in fours, so a probe of 500 is slot 125. The closed handle serves only
    // as a number here.
    return int64_t(uintptr_t(probe) / 4);
}

int64_t HeapBytesInUse() {
    // The spare places leave room for heaps made between the two calls.
    std::vector<HANDLE> heaps(GetProcessHeaps(0, nullptr) + 16);
    heaps.resize(GetProcessHeaps(DWORD(heaps.size()), heaps.data()));
    int64_t bytes = 0;
    for (HANDLE heap : heaps) {
        // The lock keeps other threads from changing the heap during the walk; a heap that cannot
        // be locked adds nothing.
        if (!HeapLock(heap)) continue;
        PROCESS_HEAP_ENTRY entry{};
        while (HeapWalk(heap, &entry))
            if (entry.wFlags & PROCESS_HEAP_ENTRY_BUSY) bytes += entry.cbData;
        HeapUnlock(heap);
    }
    return bytes;
}

// Handles the system or the host may keep from one measure to the next.
constexpr int64_t kHandleAllowance = 8;

}  // namespace

Resources MeasureResources() {
    Resources r;
    DWORD handles = 0;
    r.handles = GetProcessHandleCount(GetCurrentProcess(), &handles) && handles ? handles : NextHandleSlot();
    r.gdi_objects = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
    r.user_objects = GetGuiResources(GetCurrentProcess(), GR_USEROBJECTS);
    r.threads = ThreadCountOfThisProcess();
    r.committed_bytes = CommittedPrivateBytes();
    r.heap_bytes = HeapBytesInUse();
    return r;
}

Status WithinAllowance(const Resources& before, const Resources& after, int64_t memory_allowance) {
    const struct {
        const char* what;
        int64_t before, after, allowance;
    } kinds[] = {
        {"kernel handles", before.handles, after.handles, kHandleAllowance},
        {"GDI objects", before.gdi_objects, after.gdi_objects, 0},
        {"USER objects", before.user_objects, after.user_objects, 0},
        {"threads", before.threads, after.threads, 0},
        {"committed private memory (bytes)", before.committed_bytes, after.committed_bytes, memory_allowance},
        {"heap memory in use (bytes)", before.heap_bytes, after.heap_bytes, memory_allowance},
    };
    // Growth equal to the allowance still passes: handles from 120 to 128 do, to 129 do not. A
    // drop passes too. The order of the table decides which kind is named when several grew.
    for (const auto& k : kinds)
        if (k.after - k.before > k.allowance)
            return Failure(std::string(k.what) + " grew by " + std::to_string(k.after - k.before) + " (" +
                           std::to_string(k.before) + " to " + std::to_string(k.after) + ")");
    return {};
}

}  // namespace host
