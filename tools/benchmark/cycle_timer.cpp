#include "cycle_timer.h"

#include <windows.h>
#include <x86intrin.h>

#include <algorithm>

namespace bench {

uint64_t CycleTimer::Now() {
    // The fences keep the measured code from leaking past either reading
    // (written out: the 32-bit target is not built for SSE2 intrinsics).
    asm volatile("lfence" ::: "memory");
    uint64_t t = __rdtsc();
    asm volatile("lfence" ::: "memory");
    return t;
}

CycleTimer::CycleTimer() {
    LARGE_INTEGER frequency, start, now;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&start);
    uint64_t first = Now();
    do {
        QueryPerformanceCounter(&now);
    } while (now.QuadPart - start.QuadPart < frequency.QuadPart / 5);
    uint64_t last = Now();
    double microseconds = double(now.QuadPart - start.QuadPart) * 1e6 / double(frequency.QuadPart);
    cycles_per_microsecond_ = double(last - first) / microseconds;
}

Spread SpreadOf(std::vector<uint64_t> cycles, const CycleTimer& timer, double overhead) {
    if (cycles.empty()) return {};
    std::sort(cycles.begin(), cycles.end());
    auto at = [&](double fraction) {
        return timer.Microseconds(cycles[size_t(fraction * double(cycles.size() - 1))]) - overhead;
    };
    return {at(0.5), at(0.99)};
}

}  // namespace bench
