/*
 * Loads the module onto a fresh panel under watch, drives frames and clicks through it, and
 * unloads it while the host still lives. Both constructors end in Watch, and the destructor calls
 * Unload if no one has. Given a CheckRun, the panel also notes the committed memory before loading
 * and writes the first failed unloading back into the run, which refuses later panels.
 */
#include "check_panel.h"

#include "elements.h"
#include "element_kinds.h"
#include "process_census.h"

namespace host {

CheckPanel::CheckPanel(const std::string& module_path, int placements) : module_path_(module_path) {
    run_.emplace(module_path);
    Watch(placements);
}

CheckPanel::CheckPanel(CheckRun& run, int placements) : module_path_(run.settings.module_path), check_run_(&run) {
    if (!run.unloading_failed.empty()) {
        refused_ = Error{run.unloading_failed, Error::Kind::kGaugeStopped};
        return;
    }
    committed_before_ = CommittedPrivateBytes();
    run_.emplace(module_path_, run.settings.hang_seconds);
    Watch(placements);
}

void CheckPanel::Watch(int placements) {
    if (!placed()) return;
    // The same module again beside it: it is loaded already, so only its size could refuse it.
    for (int i = 1; i < placements; ++i) (void)panel().Place(module_path_, i * gauge(0).width(), 0, 0, 0);
    HMODULE module = gauge(0).module().handle();
    imports_.leftovers().Hold(module);
    watch_ = std::make_unique<CallWatch>(host(), imports_, module);
}

CheckPanel::~CheckPanel() {
    Unload();
    // The watch stays through the unloading, to see the calls made then, and goes before the host
    // it refers to.
    watch_.reset();
}

void CheckPanel::Frame() {
    // Counted before it runs, so that calls in the first frame see a count of 1.
    if (watch_) watch_->CountFrame();
    panel().Frame();
}

std::vector<Leftovers::Left> CheckPanel::Unload() {
    if (unloaded_) return {};
    // Set before the work, so the destructor's call after an explicit Unload returns at once with
    // nothing.
    unloaded_ = true;
    if (!run_) return {};
    // Replacing the module with no file unloads it and leaves its places
    // empty, while the host still answers what the module's leftovers call.
    size_t stopped_before = host().stopped().size();
    if (placed()) (void)panel().Replace(module_path_, "");
    std::vector<Leftovers::Left> left = imports_.leftovers().Settle();
    // Only the run's first failure is kept; a panel made from a path has no run to tell.
    if (!check_run_ || !check_run_->unloading_failed.empty()) return left;
    // Earlier stops do not count: with two listed already, index 2 is the first that the unloading
    // added.
    if (host().stopped().size() > stopped_before) {
        check_run_->unloading_failed = host().stopped()[stopped_before];
    } else if (std::optional<std::string> memory = MemoryLeftBehind(module_path_, committed_before_)) {
        // The check fails for it, however well the rest went.
        check_run_->unloading_failed = *memory;
    }
    return left;
}

const Canvas& CheckPanel::Draw() {
    canvas_.Reset(panel().width(), panel().height(), Pack(0, 0, 0, 255));
    panel().Draw(canvas_);
    return canvas_;
}

std::vector<std::string> CheckPanel::Texts() {
    std::vector<std::string> texts;
    GaugeModule& module = gauge(0).module();
    for (auto [element, state] : module.tree)
        if (element->element_kind == kString) texts.push_back(TextOf(module, element));
    return texts;
}

// SplitMix64: small, and the same everywhere.
uint32_t Sequence::Below(uint32_t bound) {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    // A bound of 0 still advances the state, but skips the division.
    return bound ? uint32_t(z % bound) : 0;
}

std::vector<CheckPanel::AreaClick> CheckPanel::ClicksOnEveryArea() {
    std::vector<AreaClick> clicks;
    PlacedGauge& g = gauge();
    for (const PlacedGauge::PlacedArea& area : g.ChildAreas())
        for (const ClickKind& kind : ClickKinds()) {
            if (!(area.record.event_flags & kind.flag)) continue;
            if (std::optional<PlacedGauge::Point> at = g.PointReaching(area, kind.flag))
                clicks.push_back({area.index, &kind, *at});
        }
    return clicks;
}

// The points are all found before the first click, so a click that changes the gauge does not
// alter the list.
void CheckPanel::ClickEveryAreaOnce(const std::function<void()>& after_each) {
    for (const AreaClick& click : ClicksOnEveryArea()) {
        gauge().Click(click.at.x, click.at.y, click.kind->flag);
        after_each();
    }
}

}  // namespace host
