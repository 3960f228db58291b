/*
 * Keeps a panel and its module reloader together and turns what they report into failures, log
 * entries and lines of text. Build places the gauges and records, by layout index, each one's
 * module file and its place on the panel; later lookups and reloads rely on those indexes. The
 * constructor only builds, so Start has to be called after it, while Rebuild does both. Host texts
 * that may name a module by its private copy pass through Retold before they are shown.
 */
#include "panel_session.h"

#include <algorithm>

#include "file_names.h"
#include "message_log.h"
#include "path_names.h"
#include "simulation.h"

namespace panelwindow {

PanelSession::PanelSession(const host::PanelLayout& layout, const std::string& module_folder, double hang_seconds,
                           host::Isolation isolation)
    : module_folder_(module_folder), hang_seconds_(hang_seconds), isolation_(isolation) {
    Build(layout);
}

// Appends to module_files_ and failures_ without clearing them, so both must be empty on entry;
// Rebuild sees to that.
void PanelSession::Build(const host::PanelLayout& layout) {
    reloader_ = std::make_unique<ModuleReloader>();
    panel_ = std::make_unique<host::LayoutPanel>(layout, hang_seconds_, isolation_);
    placed_at_.assign(layout.gauges.size(), -1);
    // The panel is handed the layout's own placements, in order: where one
    // stands in the layout tells which gauge it is.
    auto place = [this](const std::string& module_file, const host::GaugePlacement& g) {
        size_t places = panel_->panel().size();
        host::Status placed = reloader_->Place(panel_->panel(), module_file, g.x, g.y, g.width, g.height);
        // The panel's growth is tested rather than `placed`, since a gauge placed stopped returns
        // an error and still takes a place. If the third of four gauges is not found, the fourth
        // gets placed_at_[3] = 2. The subtraction holds only while `g` is an element of the
        // panel's own layout.
        if (panel_->panel().size() > places) placed_at_[size_t(&g - panel_->layout().gauges.data())] = int(places);
        return placed;
    };
    const std::vector<host::GaugeOutcome>& outcomes = panel_->PlaceGauges(module_folder_, place);
    for (size_t i = 0; i < outcomes.size(); ++i) {
        const host::GaugePlacement& g = layout.gauges[i];
        // Pushed for failed gauges too, so that the index stays the gauge's index in the layout.
        module_files_.push_back(outcomes[i].module_file);
        // A gauge stopped at its start is not running for the reason the panel gives.
        if (outcomes[i].state == host::GaugeOutcome::kNotFound || outcomes[i].state == host::GaugeOutcome::kNotLoaded)
            failures_.push_back({g.module, g.line, outcomes[i].message});
    }
    panel_->SetValues();
}

// `layout` must not refer to something the old panel owns, as that panel is destroyed before Build
// reads it. The sound switch lives in the host, which is replaced as well, so it is carried across
// by hand.
void PanelSession::Rebuild(const host::PanelLayout& layout) {
    bool sounds = host().pass_sounds_on;
    // The panel unloads its modules before the reloader removes their copies.
    panel_.reset();
    reloader_.reset();
    module_files_.clear();
    failures_.clear();
    warnings_.clear();
    // The told counters are positions in lists that start over; left at their old values they
    // would skip the first new entries.
    warnings_told_ = 0;
    faults_told_.clear();
    stopped_told_ = 0;
    Build(layout);
    host().pass_sounds_on = sounds;
    Start();
}

// Gives nullptr for an index past the layout's end as well. Ask again after a Rebuild, which makes
// a new panel.
const host::PanelGauge* PanelSession::PlacedGaugeOf(size_t index) {
    if (index >= placed_at_.size() || placed_at_[index] < 0) return nullptr;
    return &panel().gauge(size_t(placed_at_[index]));
}

void PanelSession::Start() {
    panel_->Start();
    warnings_ = panel_->PlacementWarnings();
    for (const std::string& warning : panel_->VariableWarnings()) warnings_.push_back(warning);
}

void PanelSession::ResetValues() {
    // Reset comes first, or it would wipe out the layout's values.
    panel().simulation().Reset();
    panel_->SetValues();
}

std::string PanelSession::RunningText() const {
    size_t gauges = layout().gauges.size();
    // Guards the unsigned subtraction, which would wrap to a huge number if more failures and
    // stops were counted than there are gauges. With 5 gauges and 2 not running the text begins "3
    // of 5 gauges running".
    size_t running = gauges >= not_running() ? gauges - not_running() : 0;
    if (!not_running()) return "All " + std::to_string(gauges) + " of " + std::to_string(gauges) + " gauges running.";
    std::string text = std::to_string(running) + " of " + std::to_string(gauges) + " gauges running; not running:";
    for (const GaugeFailure& f : failures_) text += "\r\n" + f.message;
    for (const std::string& stopped : StoppedNotFailed()) text += "\r\n" + stopped;
    return text;
}

std::vector<std::string> PanelSession::StoppedNotFailed() const {
    std::vector<std::string> stopped;
    for (const std::string& s : panel_->panel().Stopped()) stopped.push_back(reloader_->Retold(s));
    // A failure message wraps the reason in the gauge's location, so a stop is looked for inside
    // it, not compared whole. Both sides have been through Retold by now; otherwise the copy's
    // path in one would hide the match.
    std::erase_if(stopped, [&](const std::string& s) {
        return std::any_of(failures_.begin(), failures_.end(),
                           [&](const GaugeFailure& f) { return f.message.find(s) != std::string::npos; });
    });
    return stopped;
}

std::string LogEntry::Line() const {
    // Indexed by Kind, so the words must stay in the order of the enum.
    static const char* const kWords[] = {"warning: ", "key ", "sound ", "host fault: ", "stopped: "};
    return kWords[kind] + text;
}

std::vector<std::string> LinesOf(const std::vector<LogEntry>& entries) {
    std::vector<std::string> lines;
    for (const LogEntry& entry : entries) lines.push_back(entry.Line());
    return lines;
}

std::vector<LogEntry> PanelSession::TakeLog() {
    std::vector<LogEntry> log;
    // Counted off rather than cleared, because warnings() still hands out the whole list.
    for (; warnings_told_ < warnings_.size(); ++warnings_told_)
        log.push_back({LogEntry::kWarning, warnings_[warnings_told_]});
    host::Host& host = panel_->host();
    for (const host::GaugeOutput& output : host.KeyEventsAndSounds()) {
        if (const host::KeyEvent* e = output.key_event) {
            // A value of 0 is left out of the text.
            std::string value = e->value ? ", value " + std::to_string(e->value) : "";
            log.push_back({LogEntry::kKeyEvent, host::DescribeKeyEvent(e->id) + value + " from " + e->module});
        } else if (const host::SoundCall* s = output.sound)
            log.push_back({LogEntry::kSound, s->file + " from " + s->module});
    }
    // The set outlives the clearing of the host's list below, so a fault that comes back in a
    // later call is still known. It holds the host's own wording, from before Retold.
    for (const std::string& fault : host.faults())
        if (faults_told_.insert(fault).second) log.push_back({LogEntry::kHostFault, reloader_->Retold(fault)});
    for (; stopped_told_ < host.stopped().size(); ++stopped_told_)
        log.push_back({LogEntry::kStoppedGauge, reloader_->Retold(host.stopped()[stopped_told_])});
    // Cleared only after the loops above have read them. The stopped list is left alone, and
    // stopped_told_ marks how far it was told.
    host.key_events().clear();
    host.sounds().clear();
    host.faults().clear();
    return log;
}

std::vector<std::string> PanelSession::ReloadRebuiltModules() {
    std::vector<std::string> lines;
    for (const ReloadOutcome& outcome : reloader_->ReloadRebuilt(panel_->panel())) {
        std::string time = ClockTime(), file = host::FileName(outcome.module_file);
        NoteReload(outcome, time);
        switch (outcome.happened) {
        case ReloadOutcome::kReloaded: lines.push_back(time + " " + file + " reloaded"); break;
        case ReloadOutcome::kNotLoaded:
            lines.push_back(time + " " + file + " did not reload, its gauges are not running: " + outcome.error);
            break;
        case ReloadOutcome::kNotCopied:
            lines.push_back(time + " " + file + " changed, but " + outcome.error + "; the gauges loaded before run on");
            break;
        }
    }
    return lines;
}

// Brings failures_ in line with one reload. A module that was not copied changes nothing, as its
// old gauges are still in place.
void PanelSession::NoteReload(const ReloadOutcome& outcome, const std::string& time) {
    if (outcome.happened == ReloadOutcome::kNotCopied) return;
    for (size_t i = 0; i < layout().gauges.size(); ++i) {
        // No break after a match: one module file may serve several gauges, and each gets its own
        // entry.
        if (module_files_[i].empty() || !SameFile(module_files_[i], outcome.module_file)) continue;
        const host::GaugePlacement& g = layout().gauges[i];
        // The old entry goes whatever the outcome, so a second failed build replaces the reason
        // instead of adding another.
        std::erase_if(failures_, [&](const GaugeFailure& f) { return f.line == g.line && f.module == g.module; });
        if (outcome.happened == ReloadOutcome::kNotLoaded)
            failures_.push_back(
                {g.module, g.line,
                 host::GaugeLocation(layout(), g) + "did not reload at " + time + ": " + outcome.error});
    }
    std::stable_sort(failures_.begin(), failures_.end(),
                     [](const GaugeFailure& a, const GaugeFailure& b) { return a.line < b.line; });
}

}  // namespace panelwindow
