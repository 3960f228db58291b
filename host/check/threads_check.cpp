// What outlives a call: a module may start threads, set timers and add
// exception handlers, but must end them all by its unload, since its code
// goes with it; and it may end only the threads it started.
#include "check_panel.h"
#include "checks.h"

namespace host {

void CheckThreads(CheckRun& run, const CheckDefinition& self) {
    CheckPanel panel(run);
    if (!panel.placed()) return Fail(run, self, panel.placed().message());
    panel.host().record_calls = false;
    auto frame = [&] {
        panel.Frame();
        panel.host().ClearLogs();
    };
    panel.panel().Start();
    for (int i = 0; i < run.Frames(2); ++i) frame();
    panel.ClickEveryAreaOnce(frame);
    for (int i = 0; i < run.Frames(2); ++i) frame();
    if (std::string stopped = panel.stopped(); !stopped.empty()) return FailStopped(run, self, "", stopped);
    if (const Violation& ending = panel.watch().thread_ending(); ending.count)
        return Fail(run, self, ending.first, ending.finding);
    std::vector<Leftovers::Left> left = panel.Unload();
    if (!left.empty()) {
        Finding finding{.rule = left.front().rule};
        finding.module_offset = left.front().made_at_offset;
        return Fail(run, self,
                    "after the unload, " + left.front().what +
                        (left.size() > 1 ? " (and " + std::to_string(left.size() - 1) + " more)" : "") +
                        "; ended by the checker",
                    finding);
    }
    Pass(run, self,
         "started, run, clicked and unloaded: no thread, timer or exception handler left behind, no thread of the "
         "host's ended");
}

}  // namespace host
