// Timing the host's and the modules' work: samples taken with the cycle
// timer, pieces timed side by side, and one gauge's frame split into the
// module's own parts.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "cycle_timer.h"
#include "gauge.h"

namespace bench {

// Times `work` n times, after a tenth as many untimed runs; `between` runs
// untimed before each, to move the simulation on as a frame would.
std::vector<uint64_t> Sample(int n, const std::function<void()>& work, const std::function<void()>& between = {});

// What a measurement needs: the timer, its own cost, and how many samples.
struct Measuring {
    const CycleTimer& timer;
    double overhead;  // of reading the timer, taken from every figure
    int n;

    Spread operator()(const std::function<void()>& work, const std::function<void()>& between) const {
        return SpreadOf(Sample(n, work, between), timer, overhead);
    }
};

// A stretch of work to time, and what runs untimed before it.
struct Timed {
    std::string what;
    std::function<void()> work;
    std::function<void()> before;
};

// Times every piece n times, interleaved, so that all of them meet the same
// conditions of the machine and their figures can be compared.
std::vector<Spread> SampleTogether(const std::vector<Timed>& pieces, const Measuring& measure);

// One gauge's frame through the host, and the module's own code in it: its
// gauge callback's work and every element callback, each called directly on
// its installed records as the host calls it. The gauge callback's lookups
// are host services and count with the module here.
struct GaugeCost {
    Spread frame;
    double own = 0;  // the sum of the parts' medians
    std::vector<std::pair<std::string, double>> parts;
};

// `step` moves the simulation on before each frame. A gauge that faults or
// hangs while measured is stopped, reported to the host, and costs nothing.
GaugeCost MeasureGauge(host::PlacedGauge& gauge, const std::function<void()>& step, const Measuring& measure);

}  // namespace bench
