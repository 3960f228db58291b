// Time per call of a frame or element callback against the frame budget,
// and no blocking system routine in a frame. Starting a gauge is not
// within a frame, and is not timed. A busy machine stretches single calls at random, so each call
// is judged by the quickest of the repeated fresh runs: a call that is slow
// every time is slow.
#include <algorithm>
#include <cstdio>

#include "check_panel.h"
#include "checks.h"

namespace host {

namespace {

// A host runs its gauges for long: the first frames after a start, which
// meet cold caches (and, under an emulator, code not yet translated), are
// not what a pilot sees.
constexpr int kWarmUpFrames = 3;

double BudgetSeconds(int level) { return level >= kHighestLevel ? 0.0002 : 0.001; }

std::string Milliseconds(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f ms", seconds * 1000);
    return text;
}

}  // namespace

void CheckRealTime(CheckRun& run, const CheckDefinition& self) {
    std::map<std::string, std::vector<double>> quickest;  // per site, per call in order
    int frames = run.Frames(4);
    for (int r = 0; r < std::max(1, run.settings.repeat); ++r) {
        CheckPanel panel(run.settings.module_path);
        if (!panel.placed()) return Fail(run, self, panel.placed().message());
        panel.host().record_calls = false;
        panel.panel().Start();
        for (int i = 0; i < kWarmUpFrames; ++i) panel.panel().Frame();
        panel.watch().ForgetTimes();
        for (int i = 0; i < frames; ++i) {
            panel.panel().Frame();
            panel.host().ClearLogs();
        }
        if (std::string stopped = panel.stopped(); !stopped.empty()) {
            run.stopped_in = self.name;
            return Fail(run, self, "the gauge was stopped: " + stopped);
        }
        if (panel.watch().blocking().count && !run.failed.count("real-time"))
            return Fail(run, self, panel.watch().blocking().first);
        for (const auto& [key, times] : panel.watch().times()) {
            if (!times.in_frame) continue;
            std::vector<double>& q = quickest[times.site];
            if (q.empty()) q = times.seconds;
            for (size_t i = 0; i < std::min(q.size(), times.seconds.size()); ++i)
                q[i] = std::min(q[i], times.seconds[i]);
        }
    }
    double budget = BudgetSeconds(run.settings.level);
    std::string slowest_site;
    double slowest = 0;
    for (auto& [site, times] : quickest) {
        if (times.empty()) continue;
        std::vector<double> sorted = times;
        std::sort(sorted.begin(), sorted.end());
        double median = sorted[sorted.size() / 2], worst = sorted.back();
        if (median > budget)
            return Fail(run, self,
                        "median " + Milliseconds(median) + " per call, over the budget of " + Milliseconds(budget) +
                            ", in " + site);
        if (worst > budget)
            return Fail(run, self,
                        "worst " + Milliseconds(worst) + " per call, over the budget of " + Milliseconds(budget) +
                            ", in " + site);
        if (worst >= slowest) {
            slowest = worst;
            slowest_site = site;
        }
    }
    Pass(run, self,
         "every frame call within " + Milliseconds(budget) + " (quickest of " +
             std::to_string(std::max(1, run.settings.repeat)) + " runs); slowest " + Milliseconds(slowest) + " in " +
             (slowest_site.empty() ? "no call" : slowest_site) + "; no blocking call in a frame");
}

}  // namespace host
