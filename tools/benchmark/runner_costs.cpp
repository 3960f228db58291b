/*
 * Times each running gauge twice, once with its frame and once with an empty request, and prints
 * the difference as the gauge's own work. Rows are matched to the in-process figures by position
 * alone, so a stopped gauge still takes up a row.
 */
#include "runner_costs.h"

#include <cstdio>

namespace bench {

std::vector<RunnerCost> MeasureRunnerCosts(host::Panel& panel, const Measuring& measure) {
    std::vector<RunnerCost> costs;
    auto step = [&] { panel.simulation().Step(); };
    for (size_t i = 0; i < panel.size(); ++i) {
        host::PanelGauge& gauge = panel.gauge(i);
        RunnerCost& cost = costs.emplace_back(RunnerCost{gauge.module().name(), gauge.stopped()});
        if (cost.stopped) continue;
        // The results are read back by position, so the order of these two entries matters.
        std::vector<Spread> spreads = SampleTogether(
            {{"alone", [&] { gauge.Frame(); }, step}, {"empty", [&] { gauge.module().RunFrames({}); }, {}}}, measure);
        cost.alone = spreads[0];
        cost.empty = spreads[1];
        // Read again because a gauge may stop while being sampled; its medians are then neither
        // printed nor summed.
        cost.stopped = gauge.stopped();
    }
    return costs;
}

void PrintRunnerCosts(const std::vector<RunnerCost>& costs, const std::vector<double>& in_process_frames) {
    std::printf("\nOne frame in runners, gauge by gauge (median, us):\n");
    std::printf("  %-22s %10s %10s %10s %10s\n", "", "alone", "empty", "its work", "in process");
    double alone = 0, empty = 0, in_process = 0;
    for (size_t i = 0; i < costs.size(); ++i) {
        const RunnerCost& c = costs[i];
        double here = i < in_process_frames.size() ? in_process_frames[i] : 0;
        if (c.stopped) {
            std::printf("  %-22s stopped\n", c.gauge.c_str());
            // Skips the in-process figure too, so all the sums cover the same gauges.
            continue;
        }
        // Medians of 12 and 5 give 7; noise can make a small difference negative.
        std::printf("  %-22s %10.3f %10.3f %10.3f %10.3f\n", c.gauge.c_str(), c.alone.median, c.empty.median,
                    c.alone.median - c.empty.median, here);
        alone += c.alone.median;
        empty += c.empty.median;
        in_process += here;
    }
    std::printf("  %-22s %10.3f %10.3f %10.3f %10.3f\n", "sum", alone, empty, alone - empty, in_process);
    std::printf(
        "  (alone: the gauge's frame by itself, through its runner and back; empty: a request for\n"
        "  no frame to the same runner, the hand-over alone; its work: the difference, the frame's\n"
        "  share on the runner's side; in process: its frame through the host, from above)\n");
}

}  // namespace bench
