// Time per call of a frame or element callback against the frame budget,
// and no blocking system routine in a frame, a click or a callback. Starting
// a gauge is not within a frame, and is not timed. A busy machine stretches
// single calls at random, so each call is judged by the quickest of the
// repeated fresh runs, which make the same calls in the same order: a call
// that is slow every time is slow, and a spike that comes back at the same
// frame in every run is the gauge's, not the machine's.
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

// Slow calls this rare among a site's calls are a spike in an otherwise quick run.
constexpr double kSpikeShare = 0.05;

// The frames a failure lists at most.
constexpr size_t kFramesListed = 5;

double BudgetSeconds(int level) { return level >= kHighestLevel ? 0.0002 : 0.001; }

std::string Milliseconds(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f ms", seconds * 1000);
    return text;
}

// One site's calls: the quickest time of each over the runs, and the frame each came in.
struct SiteCalls {
    Finding finding;
    std::vector<double> quickest;
    std::vector<int> frames;
};

std::string FramesText(const std::vector<int>& frames) {
    std::string text;
    for (size_t i = 0; i < std::min(frames.size(), kFramesListed); ++i)
        text += (i ? ", " : "") + std::to_string(frames[i]);
    if (frames.size() > kFramesListed) text += "...";
    return text;
}

}  // namespace

void CheckRealTime(CheckRun& run, const CheckDefinition& self) {
    std::map<std::string, SiteCalls> sites;
    int frames = run.ManyFrames(4);
    int runs = std::max(1, run.settings.repeat);
    for (int r = 0; r < runs; ++r) {
        CheckPanel panel(run);
        if (!panel.placed()) return Fail(run, self, panel.placed().message());
        panel.host().record_calls = false;
        panel.panel().Start();
        for (int i = 0; i < kWarmUpFrames; ++i) panel.Frame();
        panel.watch().ForgetTimes();
        auto frame = [&] {
            panel.Frame();
            panel.host().ClearLogs();
        };
        // What a click sets going runs in the frames after it.
        panel.ClickEveryAreaOnce(frame);
        for (int i = 0; i < frames; ++i) frame();
        if (std::string stopped = panel.stopped(); !stopped.empty()) return FailStopped(run, self, "", stopped);
        if (const Violation& blocking = panel.watch().blocking(); blocking.count && !run.failed.count(self.name))
            return Fail(run, self, blocking.first, blocking.finding);
        for (const auto& [key, times] : panel.watch().times()) {
            if (!times.in_frame) continue;
            SiteCalls& s = sites[times.site];
            if (s.quickest.empty()) {
                s.finding = times.finding;
                s.quickest = times.seconds;
                s.frames = times.frames;
            }
            for (size_t i = 0; i < std::min(s.quickest.size(), times.seconds.size()); ++i)
                s.quickest[i] = std::min(s.quickest[i], times.seconds[i]);
        }
    }
    double budget = BudgetSeconds(run.settings.level);
    std::string slowest_site;
    double slowest = 0;
    for (auto& [site, calls] : sites) {
        if (calls.quickest.empty()) continue;
        std::vector<double> sorted = calls.quickest;
        std::sort(sorted.begin(), sorted.end());
        double median = sorted[sorted.size() / 2], worst = sorted.back();
        Finding finding = calls.finding;
        if (median > budget) {
            finding.rule = "median time";
            return Fail(run, self,
                        "median " + Milliseconds(median) + " per call, over the budget of " + Milliseconds(budget) +
                            ", in " + site,
                        finding);
        }
        if (worst > budget) {
            std::vector<int> over;
            for (size_t i = 0; i < calls.quickest.size(); ++i)
                if (calls.quickest[i] > budget) over.push_back(i < calls.frames.size() ? calls.frames[i] : -1);
            bool spike = over.size() <= kSpikeShare * calls.quickest.size();
            finding.rule = spike ? "spike" : "worst time";
            finding.frame = over.front();
            return Fail(run, self,
                        std::string(spike ? "a spike: " : "") + std::to_string(over.size()) + " of " +
                            std::to_string(calls.quickest.size()) + " calls over the budget of " +
                            Milliseconds(budget) + " in each of " + std::to_string(runs) + " runs (at frames " +
                            FramesText(over) + "; up to " + Milliseconds(worst) + ", where the median is " +
                            Milliseconds(median) + ") in " + site,
                        finding);
        }
        if (worst >= slowest) {
            slowest = worst;
            slowest_site = site;
        }
    }
    Pass(run, self,
         "every frame call within " + Milliseconds(budget) + " over " + std::to_string(frames) +
             " frames and a click on each area (quickest of " + std::to_string(runs) + " runs); slowest " +
             Milliseconds(slowest) + " in " + (slowest_site.empty() ? "no call" : slowest_site) +
             "; no blocking call in a frame, a click or a callback");
}

}  // namespace host
