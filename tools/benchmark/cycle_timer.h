// Times short stretches of code with the processor's time-stamp counter,
// calibrated once against the system's performance counter (which under
// Wine ticks only every 100 ns, too coarse for one gauge frame).
#pragma once

#include <cstdint>
#include <vector>

namespace bench {

class CycleTimer {
public:
    CycleTimer();  // calibrates: about a fifth of a second
    static uint64_t Now();
    double Microseconds(uint64_t cycles) const { return double(cycles) / cycles_per_microsecond_; }
    double cycles_per_microsecond() const { return cycles_per_microsecond_; }

private:
    double cycles_per_microsecond_ = 1;
};

// Median and 99th percentile of a set of samples, in microseconds.
struct Spread {
    double median = 0;
    double p99 = 0;
};

// Less `overhead` microseconds (the cost of reading the timer itself).
Spread SpreadOf(std::vector<uint64_t> cycles, const CycleTimer& timer, double overhead = 0);

}  // namespace bench
