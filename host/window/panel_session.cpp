#include "panel_session.h"

#include "layout_setup.h"
#include "simulation.h"

namespace panelwindow {

std::string GaugeFailure::Describe() const {
    return module + (line ? " (line " + std::to_string(line) + ")" : "") + ": " + reason;
}

PanelSession::PanelSession(const host::PanelLayout& layout, const std::string& module_folder, double hang_seconds)
    : layout_(layout), panel_(host_) {
    host_.guard().set_hang_seconds(hang_seconds);
    // A window runs for as long as the user likes: no per-call log, and the
    // click sound only when the user asks for it.
    host_.record_calls = false;
    host_.pass_sounds_on = false;
    for (const host::GaugePlacement& g : layout_.gauges) {
        std::string looked, error;
        std::string path = host::Panel::FindModule(g.module, layout_.path, module_folder, &looked);
        if (path.empty())
            failures_.push_back({g.module, g.line, "not found (looked for " + looked + ")"});
        else if (!panel_.Place(path, g.x, g.y, g.width, g.height, &error))
            failures_.push_back({g.module, g.line, error});
    }
    host::ApplyLayoutValues(panel_, layout_);
}

void PanelSession::Start() {
    host::StartWithLayoutClicks(panel_, layout_);
    warnings_ = host::VariableWarnings(panel_, layout_);
}

void PanelSession::ResetValues() {
    panel_.simulation().Reset();
    host::ApplyLayoutValues(panel_, layout_);
}

std::string PanelSession::RunningText() const {
    size_t gauges = layout_.gauges.size();
    size_t running = gauges >= not_running() ? gauges - not_running() : 0;
    if (!not_running()) return "All " + std::to_string(gauges) + " gauges running.";
    std::string text = std::to_string(running) + " of " + std::to_string(gauges) + " gauges running; not running:";
    for (const GaugeFailure& f : failures_) text += "\r\n" + f.Describe();
    for (const std::string& stopped : host_.stopped()) text += "\r\n" + stopped;
    return text;
}

std::pair<int, int> PanelSession::PictureSize() { return host::LayoutPictureSize(panel_, layout_); }

uint32_t PanelSession::background() const { return layout_.background.value_or(host::kDefaultPanelBackground); }

std::vector<std::string> PanelSession::TakeLog() {
    std::vector<std::string> lines;
    for (; warnings_told_ < warnings_.size(); ++warnings_told_) lines.push_back("warning: " + warnings_[warnings_told_]);
    for (const host::GaugeOutput& output : host_.KeyEventsAndSounds()) {
        if (const host::KeyEvent* e = output.key_event)
            lines.push_back("key " + host::DescribeKeyEvent(e->id) + (e->value ? ", value " + std::to_string(e->value) : "") +
                            " from " + e->module);
        else if (const host::SoundCall* s = output.sound)
            lines.push_back("sound " + s->file + " from " + s->module);
    }
    for (const std::string& fault : host_.faults())
        if (faults_told_.insert(fault).second) lines.push_back("host fault: " + fault);
    for (; stopped_told_ < host_.stopped().size(); ++stopped_told_) lines.push_back("stopped: " + host_.stopped()[stopped_told_]);
    host_.key_events().clear();
    host_.sounds().clear();
    host_.faults().clear();
    return lines;
}

}  // namespace panelwindow
