/*
 * Turns a layout, or a single module, into a panel that can be run and drawn. PlaceGauges seeks
 * each gauge's file, loads it and keeps an outcome for it; the later steps (values, start and
 * clicks, warnings, picture size) hand the same panel and layout to the functions of layout_setup.
 * PlaceGauges comes first, since the others work on the gauges it put on the panel.
 * VariableWarnings needs Start before it, because the reads it goes by are noted there.
 */
#include "layout_panel.h"

#include <algorithm>

#include "file_system.h"
#include "runner_pool.h"

namespace host {

std::string GaugeLocation(const PanelLayout& layout, const GaugePlacement& gauge) {
    return layout.path.empty() ? "" : layout.path + ":" + std::to_string(gauge.line) + ": ";
}

Result<PanelLayout> LayoutOfInput(const std::string& input, std::optional<std::pair<int, int>> size) {
    if (!LooksLikeModule(input)) return ReadLayout(input);
    PanelLayout layout;
    // The layout's path stays empty, which is how GaugeLocation and LayoutPictureSize later tell a
    // bare module from a layout file. With no size given, width and height go in as 0.
    layout.gauges.push_back({input, 0, 0, size ? size->first : 0, size ? size->second : 0, 0});
    return layout;
}

LayoutPanel::LayoutPanel(PanelLayout layout, double hang_seconds, Isolation isolation)
    : layout_(std::move(layout)), panel_(host_, isolation), isolation_(isolation) {
    host_.guard().set_hang_seconds(hang_seconds);
    host_.record_calls = false;
    host_.pass_sounds_on = false;
}

namespace {

GaugeOutcome PlaceGauge(Panel& panel, const PanelLayout& layout, const GaugePlacement& g,
                        const std::string& module_folder, const PlaceModule& place) {
    GaugeOutcome outcome;
    Result<std::string> found = Panel::FindModule(g.module, layout.path, module_folder);
    if (!found) return {GaugeOutcome::kNotFound, "", GaugeLocation(layout, g) + found.message()};
    outcome.module_file = *found;
    // Checked before placing, so that a front end's own place function is not handed a folder
    // either.
    if (IsFolder(outcome.module_file))
        return {GaugeOutcome::kNotLoaded, outcome.module_file,
                GaugeLocation(layout, g) + outcome.module_file + ": is a folder, not a gauge module file"};
    Status placed =
        place ? place(outcome.module_file, g) : panel.Place(outcome.module_file, g.x, g.y, g.width, g.height);
    if (placed) return outcome;
    // A module whose entry point fails is placed as a stopped gauge, which
    // the panel does not count among its running ones.
    outcome.state = placed.error().gauge_stopped() ? GaugeOutcome::kStopped : GaugeOutcome::kNotLoaded;
    outcome.message = GaugeLocation(layout, g) + placed.message();
    return outcome;
}

}  // namespace

const std::vector<GaugeOutcome>& LayoutPanel::PlaceGauges(const std::string& module_folder, const PlaceModule& place) {
    // Runners start side by side, one for each module file the layout names.
    if (isolation_ == Isolation::kRunners) {
        // Names are compared as the layout writes them, before any file is sought: gauges naming
        // A.gau, B.gau and A.gau ask for two runners.
        std::vector<std::string> modules;
        for (const GaugePlacement& g : layout_.gauges)
            if (std::find(modules.begin(), modules.end(), g.module) == modules.end()) modules.push_back(g.module);
        RunnerPool::Shared().StartAhead(modules.size());
    }
    // Outcomes are appended in layout order, so outcome i belongs to gauge i as long as this runs
    // once.
    for (const GaugePlacement& g : layout_.gauges)
        outcomes_.push_back(PlaceGauge(panel_, layout_, g, module_folder, place));
    return outcomes_;
}

void LayoutPanel::SetValues() { ApplyLayoutValues(panel_, layout_); }

void LayoutPanel::Start(const std::function<void(const ClickRequest&)>& missed) {
    StartWithLayoutClicks(panel_, layout_, missed);
}

void LayoutPanel::RunFrames() {
    // These come on top of the first frame and the frames after the clicks, which Start has run.
    for (int i = 0; i < layout_.frames.value_or(kDefaultLayoutFrames); ++i) panel_.Frame();
}

std::vector<std::string> LayoutPanel::PlacementWarnings() { return host::PlacementWarnings(panel_, layout_); }

std::vector<std::string> LayoutPanel::VariableWarnings() { return host::VariableWarnings(panel_, layout_); }

uint32_t LayoutPanel::background() const { return layout_.background.value_or(kDefaultPanelBackground); }

void LayoutPanel::Draw(Canvas& canvas) {
    auto [width, height] = PictureSize();
    canvas.Reset(width, height, background());
    panel_.Draw(canvas);
}

}  // namespace host
