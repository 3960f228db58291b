// What the panel window runs, apart from the window: the layout's gauges on a
// panel (every one that loads; the others are named with the reason), the
// layout's values and clicks, and the log of what the gauges did, as lines.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "host.h"
#include "panel.h"
#include "panel_layout.h"

namespace panelwindow {

// A gauge of the layout that is not running, and why.
struct GaugeFailure {
    std::string module;  // as the layout names it
    int line = 0;        // its line in the layout file, 0 for one given on the command line
    std::string reason;

    std::string Describe() const;  // "KAVORN_FUEL.gau (line 19): not found (looked for ...)"
};

class PanelSession {
public:
    // Places every gauge of the layout that can be found and loaded, looking
    // for module files as panelhost does; then sets the layout's values.
    // A call into a gauge that runs longer than hang_seconds stops the gauge.
    PanelSession(const host::PanelLayout& layout, const std::string& module_folder,
                 double hang_seconds = host::kDefaultHangSeconds);

    host::Host& host() { return host_; }
    host::Panel& panel() { return panel_; }
    const host::PanelLayout& layout() const { return layout_; }
    const std::vector<GaugeFailure>& failures() const { return failures_; }
    // The strip's account of the gauges: how many run, and each one that does
    // not (never loaded, or stopped since for a fault or hang) with the reason.
    std::string RunningText() const;
    size_t not_running() const { return failures_.size() + host_.stopped().size(); }

    // Starts every gauge, runs one frame, then makes the layout's clicks, each
    // followed by a frame. Clicks for a gauge that is not running are skipped.
    void Start();
    // What is doubtful in the layout's variables, known once started.
    const std::vector<std::string>& warnings() const { return warnings_; }
    // Every variable back to where the simulation starts it, then the layout's values.
    void ResetValues();
    // The size of the panel picture and what shows between the gauges.
    std::pair<int, int> PictureSize();
    uint32_t background() const;

    // The warnings once, then key events, sounds, host faults and stopped
    // gauges since the last call, one line each, oldest first; a fault that
    // repeats is told once.
    std::vector<std::string> TakeLog();

private:
    host::PanelLayout layout_;
    host::Host host_;
    host::Panel panel_;
    std::vector<GaugeFailure> failures_;
    std::vector<std::string> warnings_;
    size_t warnings_told_ = 0;
    std::set<std::string> faults_told_;
    size_t stopped_told_ = 0;
};

}  // namespace panelwindow
