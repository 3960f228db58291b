// The services in the host's order, repeated: two placements started, run,
// shut down and started again, then the module unloaded and loaded again.
#include "check_panel.h"
#include "checks.h"

namespace host {

void CheckLifecycle(CheckRun& run, const CheckDefinition& self) {
    int loads = 2 + run.settings.level / 4;
    for (int load = 1; load <= loads; ++load) {
        CheckPanel panel(run, 2);
        if (!panel.placed()) return Fail(run, self, "load " + std::to_string(load) + ": " + panel.placed().message());
        panel.host().record_calls = false;
        Panel& p = panel.panel();
        for (int start = 1; start <= 2; ++start) {
            p.Start();
            for (int i = 0; i < 3; ++i) panel.Frame();
            for (size_t g = 0; g < p.size(); ++g) p.gauge(g).Shutdown();
            std::string when = "load " + std::to_string(load) + ", start " + std::to_string(start);
            if (std::string stopped = panel.stopped(); !stopped.empty())
                return FailStopped(run, self, when + ": ", stopped, panel.watch().frames());
            if (std::optional<BrokenRule> broken = RuleBroken(run, panel.watch()))
                return Fail(run, self, when + ": " + broken->text, broken->finding);
        }
    }
    Pass(run, self,
         std::to_string(loads) + " loads of two placements, each started, run and shut down twice: no fault");
}

}  // namespace host
