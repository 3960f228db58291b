// What the panel window runs, apart from the window: the layout's gauges on a
// panel (every one that loads; the others are named with the reason), the
// layout's values and clicks, the log of what the gauges did, as lines, and
// the modules reloaded when their files are rebuilt.
#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "host.h"
#include "layout_panel.h"
#include "module_reloader.h"
#include "panel.h"
#include "panel_layout.h"
#include "result.h"

namespace panelwindow {

// A gauge of the layout that is not running, and why.
struct GaugeFailure {
    std::string module;  // as the layout names it
    int line = 0;        // its line in the layout file, 0 for one given on the command line
    // As every front end words it (see GaugeOutcome): "LAYOUT:19: module
    // 'KAVORN_FUEL.gau' not found (looked for ...)".
    std::string message;
};

// One entry of the session's log, of the kind of thing it tells.
struct LogEntry {
    enum Kind { kWarning, kKeyEvent, kSound, kHostFault, kStoppedGauge };
    Kind kind;
    std::string text;  // what the host said, without the kind's word

    // "warning: ...", "key ...", "sound ...", "host fault: ...", "stopped: ..."
    std::string Line() const;
};
std::vector<std::string> LinesOf(const std::vector<LogEntry>& entries);

class PanelSession {
public:
    // Places every gauge of the layout that can be found and loaded, looking
    // for module files as panelhost does; then sets the layout's values.
    // A call into a gauge that runs longer than hang_seconds stops the gauge.
    PanelSession(const host::PanelLayout& layout, const std::string& module_folder,
                 double hang_seconds = host::kDefaultHangSeconds,
                 host::Isolation isolation = host::Isolation::kRunners);

    host::Host& host() { return panel_->host(); }
    host::Panel& panel() { return panel_->panel(); }
    const host::PanelLayout& layout() const { return panel_->layout(); }
    const std::vector<GaugeFailure>& failures() const { return failures_; }
    // The strip's account of the gauges: how many run, and each one that does
    // not (never loaded, or stopped since for a fault or hang) with the reason.
    std::string RunningText() const;
    size_t not_running() const { return failures_.size() + StoppedNotFailed().size(); }

    // The picture within its limits, as the panel stands.
    host::Status CheckSize() { return panel_->CheckSize(); }
    // Starts every gauge, runs one frame, then makes the layout's clicks, each
    // followed by a frame. Clicks for a gauge that is not running are skipped.
    void Start();
    // What is doubtful in the layout's placements and variables, known once started.
    const std::vector<std::string>& warnings() const { return warnings_; }
    // Every variable back to where the simulation starts it, then the layout's values.
    void ResetValues();
    // The size of the panel picture and what shows between the gauges.
    std::pair<int, int> PictureSize() { return panel_->PictureSize(); }
    uint32_t background() const { return panel_->background(); }
    // The picture as panelhost draws it for the panel as it stands.
    void Draw(host::Canvas& canvas) { panel_->Draw(canvas); }

    // The warnings once, then key events, sounds, host faults and stopped
    // gauges since the last call, oldest first; a fault that repeats is told
    // once.
    std::vector<LogEntry> TakeLog();

    // Loads again every module whose file was rebuilt (see ModuleReloader)
    // and brings failures() up to date: a module that did not load names its
    // gauges with the reason until a later build loads. One line for each
    // module looked at, with the time: "17:42:05 KAVORN_CHT.gau reloaded".
    std::vector<std::string> ReloadRebuiltModules();

    // The panel made again from an edited layout, as at the start: every
    // gauge placed, the values set and the clicks made; the log starts over.
    void Rebuild(const host::PanelLayout& layout);
    // The gauge the layout's gauge `index` placed on the panel, nullptr when it is not placed.
    const host::PanelGauge* PlacedGaugeOf(size_t index);
    const std::string& module_folder() const { return module_folder_; }

private:
    void Build(const host::PanelLayout& layout);
    // The panel's stopped gauges that failures() does not already name.
    std::vector<std::string> StoppedNotFailed() const;
    void NoteReload(const ReloadOutcome& outcome, const std::string& time);

    // Destroyed after the panel, which unloads the modules from its copies.
    std::unique_ptr<ModuleReloader> reloader_;
    std::unique_ptr<host::LayoutPanel> panel_;
    std::string module_folder_;
    double hang_seconds_;
    host::Isolation isolation_;
    std::vector<std::string> module_files_;  // for each gauge of the layout, "" if not found
    std::vector<int> placed_at_;             // for each gauge of the layout, its place on the panel or -1
    std::vector<GaugeFailure> failures_;     // in layout order
    std::vector<std::string> warnings_;
    size_t warnings_told_ = 0;
    std::set<std::string> faults_told_;
    size_t stopped_told_ = 0;
};

}  // namespace panelwindow
