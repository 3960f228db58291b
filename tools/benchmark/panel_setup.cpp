/*
 * Builds a panel and takes it through its start in a fixed order: place, check the size, set
 * values, start, run the layout's frames. Any failure returns before the panel is started.
 */
#include "panel_setup.h"

#include "executable_folder.h"

namespace bench {

host::Result<PanelSetUp> SetUpPanel(const host::PanelLayout& layout, host::Isolation isolation,
                                    const CycleTimer& timer) {
    uint64_t start = CycleTimer::Now();
    PanelSetUp set_up{std::make_unique<host::LayoutPanel>(layout, host::kDefaultHangSeconds, isolation)};
    host::LayoutPanel& panel = *set_up.panel;
    std::string unplaced;
    // Every outcome is looked at before giving up, so one error names all the gauges that failed,
    // joined by line breaks without a trailing one.
    for (const host::GaugeOutcome& outcome : panel.PlaceGauges(host::ExecutableFolder() + "\\modules")) {
        if (outcome.state == host::GaugeOutcome::kNotFound || outcome.state == host::GaugeOutcome::kNotLoaded)
            unplaced += (unplaced.empty() ? "" : "\n") + outcome.message;
        else
            set_up.module_files.push_back(outcome.module_file);
    }
    if (!unplaced.empty()) return host::Failure(unplaced);
    if (host::Status fits = panel.CheckSize(); !fits) return std::move(fits).error();
    panel.SetValues();
    panel.Start();
    panel.RunFrames();
    set_up.milliseconds = timer.Microseconds(CycleTimer::Now() - start) / 1000;
    return set_up;
}

}  // namespace bench
