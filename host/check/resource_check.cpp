// Growth per frame and over repeated loads, and what an unload leaves.
#include "check_panel.h"
#include "checks.h"
#include "resource_meter.h"

namespace host {

namespace {

// Memory a frame or a load may take for good before it counts as growth:
// the host's own bookkeeping moves by a little.
constexpr int64_t kBytesPerFrame = 1024;
constexpr int64_t kBytesPerLoad = 64 * 1024;

// One load: placed, started, some frames, unloaded. "" or why it stopped.
std::string LoadRunUnload(CheckRun& run, int frames) {
    CheckPanel panel(run);
    if (!panel.placed()) return panel.placed().message();
    panel.panel().Start();
    for (int i = 0; i < frames; ++i) panel.panel().Frame();
    return panel.stopped();
}

}  // namespace

void CheckResources(CheckRun& run, const CheckDefinition& self) {
    int frames = run.Frames(20);
    {
        CheckPanel panel(run);
        if (!panel.placed()) return Fail(run, self, panel.placed().message());
        panel.host().record_calls = false;
        Panel& p = panel.panel();
        p.Start();
        for (int i = 0; i < 10; ++i) p.Frame();
        panel.host().ClearLogs();
        Resources before = MeasureResources();
        for (int i = 0; i < frames; ++i) {
            p.Frame();
            panel.host().ClearLogs();
        }
        Resources after = MeasureResources();
        if (std::string stopped = panel.stopped(); !stopped.empty()) return FailStopped(run, self, "", stopped);
        if (Status kept = WithinAllowance(before, after, frames * kBytesPerFrame); !kept)
            return Fail(run, self, "over " + std::to_string(frames) + " frames, " + kept.message(),
                        {.rule = "growth per frame"});
    }
    // The first load settles what the host and the system keep once.
    int loads = 2 + run.settings.level / 2;
    Resources before;
    for (int i = 0; i <= loads; ++i) {
        if (i == 1) before = MeasureResources();
        if (std::string stopped = LoadRunUnload(run, 5); !stopped.empty()) return FailStopped(run, self, "", stopped);
    }
    if (Status kept = WithinAllowance(before, MeasureResources(), loads * kBytesPerLoad); !kept)
        return Fail(run, self, "over " + std::to_string(loads) + " loads and unloads, " + kept.message(),
                    {.rule = "growth per load"});
    Pass(run, self,
         "no growth over " + std::to_string(frames) + " frames, nor over " + std::to_string(loads) +
             " loads and unloads, which leave no thread behind");
}

}  // namespace host
