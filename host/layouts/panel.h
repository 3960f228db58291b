// A panel of placed gauges driven together, as the simulator drives an
// aircraft's panel: the simulation model steps, every gauge runs its frame,
// clicks go to the gauge under the mouse, and the whole panel is drawn.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "canvas.h"
#include "gauge.h"
#include "gauge_module.h"
#include "gauge_renderer.h"
#include "host.h"
#include "panel_layout.h"
#include "simulation.h"

namespace host {

class Panel {
public:
    explicit Panel(Host& host);
    ~Panel();  // stops every gauge before its module is unloaded
    Panel(const Panel&) = delete;
    Panel& operator=(const Panel&) = delete;

    // Loads the module (once per file, however often it is placed) and places
    // it. false and *error naming the file and the reason. A module whose own
    // entry point fails is a stopped gauge: its place is kept, drawn crossed
    // out, and the host reports it.
    bool Place(const std::string& module_path, int x, int y, int width, int height, std::string* error);

    // Finds a layout line's module file: as written (absolute, or relative to
    // the current folder), beside the layout file, or in the module folder.
    // "" when none exists; *looked lists where it was sought.
    static std::string FindModule(const std::string& written, const std::string& layout_path,
                                  const std::string& module_folder, std::string* looked);

    Host& host() { return host_; }
    Simulation& simulation() { return simulation_; }
    size_t size() const { return placements_.size(); }
    PlacedGauge& gauge(size_t index) { return placements_[index]->gauge; }
    // The placement a click names: a module name, or a number from 1; nullptr if none.
    PlacedGauge* FindGauge(const std::string& name);

    // Starts every gauge (install and initialize, or service 10).
    void Start();
    // One frame: the simulation steps, then every gauge in placement order.
    void Frame();
    // A click at panel pixels goes to the topmost gauge whose area takes it.
    bool Click(int x, int y, uint32_t kind);
    // The child area such a click would reach for any of the kinds given
    // (their event-flag bits or'ed), or nullptr: what a window shows a cursor for.
    const MouseArea* AreaAt(int x, int y, uint32_t kinds) const;

    // Just around the gauges: from the panel origin to the furthest edge.
    int width() const;
    int height() const;
    // Draws every gauge, first placed at the bottom, over the canvas as it is.
    void Draw(Canvas& canvas);

    // Called at the end of every frame, once every gauge has run it.
    std::function<void()> after_frame;

private:
    struct Placement {
        PlacedGauge gauge;
        GaugeRenderer renderer;
        Placement(Host& host, GaugeModule& module, int x, int y, int w, int h)
            : gauge(host, module, x, y, w, h), renderer(gauge) {}
    };
    // A stopped gauge with no module behind it; its size as placed, or a
    // square of kStoppedSize when the layout leaves it to the bitmap.
    struct StoppedPlace {
        int x, y, width, height;
    };
    static constexpr int kStoppedSize = 100;
    Host& host_;
    Simulation simulation_;
    std::vector<StoppedPlace> stopped_places_;
    std::vector<std::unique_ptr<GaugeModule>> modules_;
    std::vector<std::unique_ptr<Placement>> placements_;
};

}  // namespace host
