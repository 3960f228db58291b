// The whole panel's frame three ways: in process on the guard's thread, with
// no hand-over (unguarded); in process as the host runs it there, handed to
// the guard's thread (guarded); and as the host runs it by default, each
// module file in a runner process of its own (in runners). A process holds
// one host at a time, so the two panels take turns, a few rounds each, and
// every round's frames count alike: a change in the machine's load between
// rounds meets all three ways.
#pragma once

#include <string>
#include <vector>

#include "layout_panel.h"
#include "measure.h"
#include "result.h"

namespace bench {

struct PanelFrames {
    int rounds = 0;
    int frames_per_round = 0;  // each way
    Spread unguarded, guarded, in_runners;
    // Setting each panel up: in process, the median of the rounds; in
    // runners, the first round's, which started every runner side by side,
    // and the median of the later ones, which took the runners the panel
    // before had handed on.
    double in_process_set_up_ms = 0;
    double runners_started_set_up_ms = 0;
    double runners_handed_on_set_up_ms = 0;
    std::vector<std::string> stopped;  // gauges either panel stopped, each once

    double GuardedRatio() const { return unguarded.median > 0 ? guarded.median / unguarded.median : 0; }
    double InRunnersRatio() const { return unguarded.median > 0 ? in_runners.median / unguarded.median : 0; }
};

// An Error when a panel cannot be set up.
host::Result<PanelFrames> MeasurePanelFrames(const host::PanelLayout& layout, const Measuring& measure);

// The three frames and the ratio of the one in runners to the unguarded,
// which the benchmark leads with; then the set-up times.
void PrintPanelFrames(const PanelFrames& frames, double in_runners_goal_ratio);

}  // namespace bench
