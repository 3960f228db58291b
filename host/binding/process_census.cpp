/*
 * Measures what the process holds at one moment, its threads and its committed private memory, so
 * that a caller can compare two moments. The thread routines are looked up in ntdll by name; where
 * a lookup gives null, the answer is an empty list or a null start address. The memory figure
 * comes from a walk of the address space, and MemoryLeftBehind sets it against one the caller took
 * earlier, worded through LeftAtUnloading.
 */
#include "process_census.h"

namespace host {

namespace {

// A thread at a time, from the process itself: a snapshot of every thread
// of the system, the usual way, takes milliseconds under Wine.
using NextThread = LONG(WINAPI*)(HANDLE process, HANDLE thread, ACCESS_MASK access, ULONG attributes, ULONG flags,
                                 HANDLE* next);

NextThread NextThreadRoutine() {
    static auto next = reinterpret_cast<NextThread>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "NtGetNextThread")));
    return next;
}

// Found as the program starts, so that asking it later takes no lock.
using ThreadQuery = LONG(WINAPI*)(HANDLE thread, int kind, void* answer, ULONG size, ULONG* written);
const ThreadQuery query_thread = reinterpret_cast<ThreadQuery>(
    reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "NtQueryInformationThread")));

}  // namespace

std::vector<HANDLE> ThreadsOfThisProcess(ACCESS_MASK access) {
    std::vector<HANDLE> threads;
    NextThread next = NextThreadRoutine();
    if (!next) return threads;
    HANDLE thread = nullptr;
    // The handle found last is where the next search goes on from, so none may be closed before
    // the loop ends. The search starts from null, and any nonzero status ends it.
    for (HANDLE found = nullptr; next(GetCurrentProcess(), thread, access, 0, 0, &found) == 0; thread = found)
        threads.push_back(found);
    return threads;
}

int64_t ThreadCountOfThisProcess() {
    std::vector<HANDLE> threads = ThreadsOfThisProcess(SYNCHRONIZE);
    for (HANDLE t : threads) CloseHandle(t);
    return int64_t(threads.size());
}

const void* ThreadStartAddress(HANDLE thread) {
    constexpr int kWin32StartAddress = 9;
    void* start = nullptr;
    if (!query_thread || query_thread(thread, kWin32StartAddress, &start, sizeof start, nullptr) != 0) return nullptr;
    return start;
}

int64_t CommittedPrivateBytes() {
    int64_t bytes = 0;
    MEMORY_BASIC_INFORMATION region;
    for (auto* address = static_cast<uint8_t*>(nullptr); VirtualQuery(address, &region, sizeof region) == sizeof region;
         address = static_cast<uint8_t*>(region.BaseAddress) + region.RegionSize) {
        if (region.State == MEM_COMMIT && region.Type == MEM_PRIVATE) bytes += int64_t(region.RegionSize);
        // If a region's end wraps past the top of the address space, the next address would be a
        // low one and the walk would begin again.
        if (static_cast<uint8_t*>(region.BaseAddress) + region.RegionSize < address) break;
    }
    return bytes;
}

std::optional<std::string> MemoryLeftBehind(const std::string& path, int64_t committed_before) {
    int64_t more = CommittedPrivateBytes() - committed_before;
    // Exactly 256 MiB more still passes, as does a negative difference. The shift below rounds
    // down to whole MiB: 2050000000 bytes are told as 1955.
    if (more <= kMostLeftCommitted) return std::nullopt;
    return LeftAtUnloading(path, std::to_string(more >> 20) + " MiB more are committed than before it loaded");
}

std::string LeftAtUnloading(const std::string& path, const std::string& what) {
    return path + ": after its unloading, " + what;
}

}  // namespace host
