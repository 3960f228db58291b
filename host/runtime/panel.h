// A panel of placed gauges driven together, as the simulator drives an
// aircraft's panel: the simulation model steps, every gauge runs its frame,
// clicks go to the gauge under the mouse, and the whole panel is drawn.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "canvas.h"
#include "host.h"
#include "panel_layout.h"
#include "panel_module.h"
#include "result.h"
#include "simulation.h"

namespace host {

class Panel {
public:
    // In-process by default: a front end asks for runners.
    explicit Panel(Host& host, Isolation isolation = Isolation::kInProcess);
    ~Panel();  // shuts every gauge down before its module is unloaded (Unload)
    Panel(const Panel&) = delete;
    Panel& operator=(const Panel&) = delete;

    // Loads the module (once per file, however often it is placed) and places
    // it. An Error names the file and the reason; the place is then kept
    // empty, for Replace to fill. A module whose own entry point fails is a
    // stopped gauge: an Error of kind kGaugeStopped, its place drawn crossed
    // out, and the host reports it.
    Status Place(const std::string& module_path, int x, int y, int width, int height);

    // A rebuilt module: every placement of the module placed from
    // module_path is shut down as the panel closes, the module unloaded and the
    // one at new_path loaded, placed where they stood and started. Their
    // places keep answering to module_path. An Error when no place answers to
    // it or the new file does not load: the places then stay empty (crossed
    // out, if the new module's entry point failed) until a later Replace.
    Status Replace(const std::string& module_path, const std::string& new_path);

    // Finds a layout line's module file: as written (absolute, or relative to
    // the current folder), beside the layout file, or in the module folder.
    // An Error "module 'NAME' not found (looked for A, B)" when none exists,
    // every place as a full path, then "; did you mean 'NEAR.gau'?" with the
    // module files of those folders nearest to the name, if any is near.
    // A folder of that name counts as found, so that it is named for what it is.
    static Result<std::string> FindModule(const std::string& written, const std::string& layout_path,
                                          const std::string& module_folder);

    Host& host() { return host_; }
    Simulation& simulation() { return simulation_; }
    size_t size() const { return placements_.size(); }
    PanelGauge& gauge(size_t index) { return *placements_[index]->gauge; }
    const PanelGauge& gauge(size_t index) const { return *placements_[index]->gauge; }
    // The placement a click names: a module name, or a number from 1; nullptr if none.
    PanelGauge* FindGauge(const std::string& name);

    // Starts every gauge (install and initialize, or service 10).
    void Start();
    // One frame: the simulation steps, then every gauge in placement order.
    // A gauge that faults or hangs is stopped and named as it would be
    // alone, and the others still get their frame.
    void Frame();
    // A click at panel pixels goes to the topmost gauge whose area takes it.
    bool Click(int x, int y, uint32_t kind);
    // The child area such a click would reach for any of the kinds given
    // (their event-flag bits or'ed), or none: what a window shows a cursor
    // for. *gauge, if asked for, is the placement it belongs to.
    std::optional<AreaView> AreaAt(int x, int y, uint32_t kinds, const PanelGauge** gauge = nullptr) const;

    // Just around the gauges, and the places of those that stopped or whose
    // rebuilt module did not load: from the panel origin to the furthest edge.
    int width() const;
    int height() const;
    // Draws every gauge, first placed at the bottom, over the canvas as it is.
    void Draw(Canvas& canvas);
    // Draws every gauge's mouse areas over the canvas, as DrawAreaOverlay
    // does for one.
    void DrawAreaOverlay(Canvas& canvas);

    // Shuts every gauge down and unloads every module, while the host's
    // report can still tell what went wrong in an unloading (host().stopped()).
    // The panel is empty after it.
    void Unload();

    // Every gauge that is stopped now, each once: "FILE: gauge "NAME" stopped:
    // WHY", or the file's load error when its entry point failed.
    std::vector<std::string> Stopped() const;
    // How many that is, counted without building the list, for a front end
    // that asks at every frame.
    size_t StoppedCount() const;

    // Called at the end of every frame, once every gauge has run it.
    std::function<void()> after_frame;

private:
    // Where a gauge was asked to go, and in which turn, so that a replaced
    // module's placements come back in their drawing order.
    struct Spot {
        std::string module_path;  // full path as placed
        size_t turn = 0;
        int x = 0, y = 0, width = 0, height = 0;
        std::string stopped;  // why, when the module's entry point failed
        // The size a gauge last had here: a place whose rebuilt module does
        // not load keeps it, so the panel around it stays as it was.
        int last_width = 0, last_height = 0;
    };
    // The size of a stopped place the layout leaves to a bitmap never read.
    static constexpr int kStoppedSize = 100;
    static int Width(const Spot& s) { return s.width ? s.width : s.last_width ? s.last_width : kStoppedSize; }
    static int Height(const Spot& s) { return s.height ? s.height : s.last_height ? s.last_height : kStoppedSize; }
    // An empty place counts in the panel's size when it is crossed out or
    // its size is known; a module never loaded without a size takes none.
    static bool HoldsRoom(const Spot& s) { return !s.stopped.empty() || s.width || s.last_width; }
    Result<std::unique_ptr<PanelModule>> Load(const std::string& path, std::vector<Spot>& spots);
    // A place whose module's entry point failed, and the first to fail so:
    // the places of one module share the reason, and are one stopped gauge.
    bool FirstStoppedSpot(std::vector<Spot>::const_iterator spot) const;
    struct Placement {
        Spot spot;
        std::unique_ptr<PanelGauge> gauge;
    };
    struct LoadedModule {
        std::string module_path;  // full path its placements were placed from
        std::unique_ptr<PanelModule> module;
    };
    Status Put(PanelModule& module, const Spot& spot, const std::string& shown_path);
    // Calls `each` with every run of consecutive gauges that share a group,
    // in placement order.
    template <typename Each>
    void ForEachGroup(Each each);

    Host& host_;
    Isolation isolation_;
    Simulation simulation_;
    std::vector<LoadedModule> modules_;
    std::vector<std::unique_ptr<Placement>> placements_;  // in turn order
    std::vector<Spot> empty_spots_;                       // modules that did not load
    size_t turns_ = 0;
};

}  // namespace host
