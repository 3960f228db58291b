// Where a frame in runners goes, gauge by gauge: each gauge's frame alone
// through its runner, beside a request that carries no frame at all, which
// is the hand-over itself (the variables written to the board, a wake-up
// each way, the reply read back).
#pragma once

#include <string>
#include <vector>

#include "measure.h"
#include "panel.h"

namespace bench {

struct RunnerCost {
    std::string gauge;  // the module's name
    bool stopped = false;
    Spread alone;  // its frame by itself through its runner
    Spread empty;  // a request for no gauge's frame, to the same runner
};

// The panel runs its modules in runners.
std::vector<RunnerCost> MeasureRunnerCosts(host::Panel& panel, const Measuring& measure);

// Each gauge's line, beside its frame in process (in_process_frames, in the
// same order; 0 for a gauge stopped there), and the sums.
void PrintRunnerCosts(const std::vector<RunnerCost>& costs, const std::vector<double>& in_process_frames);

}  // namespace bench
