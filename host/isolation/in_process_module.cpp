#include "in_process_module.h"

#include "elements.h"
#include "element_kinds.h"
#include "gauge_renderer.h"

namespace host {

namespace {

class InProcessModule;


class InProcessGauge : public PanelGauge {
public:
    InProcessGauge(InProcessModule& module, Host& host, GaugeModule& records, int x, int y, int width, int height)
        : module_(module), gauge_(host, records, x, y, width, height), renderer_(gauge_) {}

    PanelModule& module() const override;
    int x() const override { return gauge_.x(); }
    int y() const override { return gauge_.y(); }
    int width() const override { return gauge_.width(); }
    int height() const override { return gauge_.height(); }
    void Start() override { gauge_.Start(); }
    void Frame() override { gauge_.Frame(); }
    void Shutdown() override { gauge_.Shutdown(); }
    bool started() const override { return gauge_.started(); }
    bool Click(int x, int y, uint32_t kind) override { return gauge_.Click(x, y, kind); }
    std::optional<AreaView> AreaAt(int x, int y, uint32_t kinds) const override {
        return gauge_.PlacedAreaAt(x, y, kinds);
    }
    std::vector<AreaView> ChildAreas() const override { return gauge_.ChildAreas(); }
    std::optional<PlacedGauge::Point> PointReaching(int area, uint32_t kind) const override {
        for (const PlacedGauge::PlacedArea& a : gauge_.ChildAreas())
            if (a.index == area) return gauge_.PointReaching(a, kind);
        return std::nullopt;
    }
    // Read under the guard, as drawing is: the module may have made its
    // records unreadable.
    std::vector<ElementText> Texts() const override {
        std::vector<ElementText> texts;
        const GaugeModule& records = gauge_.module();
        Status read = gauge_.host().guard().Run([&] {
            for (auto [element, state] : records.tree)
                if (element->element_kind == kString) texts.push_back({state->number, TextOf(records, element)});
        });
        if (!read && !gauge_.stopped()) gauge_.Stop("reading its texts failed: " + read.message());
        return texts;
    }
    PlacedGauge* in_process() override { return &gauge_; }

    PlacedGauge& placed() { return gauge_; }
    GaugeRenderer& renderer() { return renderer_; }

private:
    InProcessModule& module_;
    PlacedGauge gauge_;
    GaugeRenderer renderer_;
};

class InProcessModule : public PanelModule {
public:
    InProcessModule(Host& host, std::unique_ptr<GaugeModule> records)
        : PanelModule(records->path()), host_(host), records_(std::move(records)) {}

    std::string gauge_name() const override { return records_->gauge_name(); }
    int generation() const override { return records_->generation(); }
    bool stopped() const override { return records_->stopped(); }
    std::string stop_reason() const override { return records_->stop_reason(); }
    std::unique_ptr<PanelGauge> Place(int x, int y, int width, int height) override {
        return std::make_unique<InProcessGauge>(*this, host_, *records_, x, y, width, height);
    }
    // Every module of the process shares the host's guard, so consecutive
    // gauges of any of them go to its thread as one unit.
    const void* group() const override { return &host_.guard(); }
    // In this process a frame runs as it is finished, in order.
    void BeginFrames(std::span<PanelGauge* const>) override {}
    void FinishFrames(std::span<PanelGauge* const> gauges) override;
    void BeginDraw(std::span<PanelGauge* const>, const Canvas&) override {}
    void FinishDraw(std::span<PanelGauge* const> gauges, Canvas& canvas) override;

private:
    Host& host_;
    std::unique_ptr<GaugeModule> records_;
};

PanelModule& InProcessGauge::module() const { return module_; }

InProcessGauge& Local(PanelGauge* gauge) { return *static_cast<InProcessGauge*>(gauge); }

// A hand-over to the guard's thread costs more than a small gauge's frame, so
// the gauges' frames go as one unit. A failure ends the unit where it
// happened: that gauge is stopped, and a fresh unit goes on from the next. A
// gauge that has yet to start runs its frame as a unit of its own, as its
// start is guarded step by step.
void InProcessModule::FinishFrames(std::span<PanelGauge* const> gauges) {
    size_t next = 0;  // advanced on the guard's thread as each gauge's frame returns
    while (next < gauges.size()) {
        Status done = host_.guard().Run([&] {
            for (; next < gauges.size() && Local(gauges[next]).placed().started(); ++next)
                Local(gauges[next]).placed().Frame();
        });
        if (next == gauges.size()) return;
        PlacedGauge& gauge = Local(gauges[next]).placed();
        if (done)
            gauge.Frame();
        else
            gauge.Stop(done.message());
        ++next;
    }
}

// Drawing reads the module's records, which its code may have made
// unreadable, so it runs under the guard as a call does: a gauge whose
// records fault is stopped and drawn crossed out, and the next goes on.
void InProcessModule::FinishDraw(std::span<PanelGauge* const> gauges, Canvas& canvas) {
    size_t next = 0;  // advanced on the guard's thread as each gauge is drawn
    while (next < gauges.size()) {
        Status done = host_.guard().Run([&] {
            for (; next < gauges.size(); ++next) Local(gauges[next]).renderer().Draw(canvas);
        });
        if (next == gauges.size()) return;
        InProcessGauge& gauge = Local(gauges[next]);
        gauge.placed().Stop(done ? "drawing it failed" : "drawing it failed: " + done.message());
        gauge.renderer().Draw(canvas);
        ++next;
    }
}

}  // namespace

Result<std::unique_ptr<PanelModule>> LoadInProcess(Host& host, const std::string& path) {
    Result<std::unique_ptr<GaugeModule>> loaded = GaugeModule::Load(host, path);
    if (!loaded) return std::move(loaded).error();
    return std::unique_ptr<PanelModule>(std::make_unique<InProcessModule>(host, std::move(*loaded)));
}

}  // namespace host
