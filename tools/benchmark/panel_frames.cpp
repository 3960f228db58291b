/*
 * Compares the cost of a whole panel's frame run three ways. Each round sets up an in-process
 * panel, samples it on and off the guard's thread, lets it go, then sets up a panel in runners and
 * samples that. Samples of all rounds are pooled per way and become spreads only at the end, while
 * set-up times are kept one per round and reduced to medians.
 */
#include "panel_frames.h"

#include <algorithm>
#include <cstdio>

#include "panel_setup.h"

namespace bench {

namespace {

// Enough turns that a burst of load elsewhere meets every way, few enough
// that setting the panels up again stays a small part of the run.
constexpr int kRounds = 5;

// For an even count this takes the upper of the two middle values: 10, 12, 14 and 20 give index 2,
// so 14.
double Median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void Append(std::vector<uint64_t>& all, const std::vector<uint64_t>& more) {
    all.insert(all.end(), more.begin(), more.end());
}

// Called for both panels in every round, so the search keeps a gauge that stops the same way each
// time from being listed again.
void NoteStopped(const host::Panel& panel, std::vector<std::string>* stopped) {
    for (const std::string& s : panel.Stopped())
        if (std::find(stopped->begin(), stopped->end(), s) == stopped->end()) stopped->push_back(s);
}

}  // namespace

host::Result<PanelFrames> MeasurePanelFrames(const host::PanelLayout& layout, const Measuring& measure) {
    // The sample count is shared out over the rounds: 20000 frames make 4000 a round, and the pool
    // for each way is 20000 again. The floor of 2 applies when the share would be smaller.
    PanelFrames frames{.rounds = kRounds, .frames_per_round = std::max(measure.n / kRounds, 2)};
    std::vector<uint64_t> unguarded, guarded, in_runners;
    std::vector<double> in_process_set_up, handed_on_set_up;
    for (int round = 0; round < kRounds; ++round) {
        {
            // The braces around this part end the in-process panel's life before the next set-up,
            // which needs the process to hold no other host. The panel in runners goes at the end
            // of the loop's body for the same reason.
            host::Result<PanelSetUp> in_process = SetUpPanel(layout, host::Isolation::kInProcess, measure.timer);
            if (!in_process) return std::move(in_process).error();
            in_process_set_up.push_back(in_process->milliseconds);
            host::Panel& panel = in_process->panel->panel();
            auto frame = [&] { panel.Frame(); };
            // Already on the guard's thread, the gauges' frames are not handed over.
            (void)panel.host().guard().Run([&] { Append(unguarded, Sample(frames.frames_per_round, frame)); });
            Append(guarded, Sample(frames.frames_per_round, frame));
            NoteStopped(panel, &frames.stopped);
        }
        host::Result<PanelSetUp> isolated = SetUpPanel(layout, host::Isolation::kRunners, measure.timer);
        if (!isolated) return std::move(isolated).error();
        // The first round is kept apart because its set-up has to start the runners. Five rounds
        // therefore leave four values for the median of the later ones.
        if (round == 0)
            frames.runners_started_set_up_ms = isolated->milliseconds;
        else
            handed_on_set_up.push_back(isolated->milliseconds);
        host::Panel& panel = isolated->panel->panel();
        Append(in_runners, Sample(frames.frames_per_round, [&] { panel.Frame(); }));
        NoteStopped(panel, &frames.stopped);
    }
    frames.unguarded = SpreadOf(std::move(unguarded), measure.timer, measure.overhead);
    frames.guarded = SpreadOf(std::move(guarded), measure.timer, measure.overhead);
    frames.in_runners = SpreadOf(std::move(in_runners), measure.timer, measure.overhead);
    frames.in_process_set_up_ms = Median(in_process_set_up);
    frames.runners_handed_on_set_up_ms = Median(handed_on_set_up);
    return frames;
}

// The goal is only shown beside the ratio here; no verdict is drawn from it.
void PrintPanelFrames(const PanelFrames& f, double in_runners_goal_ratio) {
    std::printf("\nThe whole panel's frame three ways (us; %d rounds of %d frames each way, taking turns):\n", f.rounds,
                f.frames_per_round);
    std::printf("  %-22s %8s %8s\n", "", "median", "p99");
    std::printf("  %-22s %8.3f %8.3f   (in process, every gauge's frame on the guard's thread: no hand-over)\n",
                "unguarded", f.unguarded.median, f.unguarded.p99);
    std::printf("  %-22s %8.3f %8.3f   (in process as the host runs it: the frame handed to the guard's thread)\n",
                "guarded", f.guarded.median, f.guarded.p99);
    std::printf("  %-22s %8.3f %8.3f   (each module file in a runner process of its own: one request to each)\n",
                "in runners", f.in_runners.median, f.in_runners.p99);
    for (const std::string& stopped : f.stopped) std::printf("  stopped: %s\n", stopped.c_str());
    std::printf("  in runners / unguarded: %.2f times (goal: at most %.0f); guarded / unguarded: %.2f times\n",
                f.InRunnersRatio(), in_runners_goal_ratio, f.GuardedRatio());
    std::printf("\nSetting the whole panel up, from nothing to its layout's last frame (ms):\n");
    std::printf("  in process %.1f; in runners %.1f with every runner started side by side, %.1f with the\n"
                "  runners of the panel before handed on\n",
                f.in_process_set_up_ms, f.runners_started_set_up_ms, f.runners_handed_on_set_up_ms);
}

}  // namespace bench
