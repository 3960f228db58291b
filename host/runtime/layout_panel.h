// A panel started from a layout, as every front end starts one: a host for a
// run that may last, each gauge's module file sought and placed with one
// outcome for each, the picture held to its limits, the layout's values set,
// its clicks made and its frames run, what is doubtful in it told, and the
// picture drawn. What a front end does beyond that (writing frames,
// reloading rebuilt modules, measuring) stays with the front end.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "canvas.h"
#include "host.h"
#include "layout_setup.h"
#include "panel.h"
#include "panel_layout.h"
#include "result.h"

namespace host {

// What became of one gauge of the layout, worded the same way by every
// front end that shows a layout.
struct GaugeOutcome {
    enum State {
        kPlaced,     // running on the panel
        kNotFound,   // no module file where it was sought
        kNotLoaded,  // the file did not load: its place stays empty
        kStopped,    // loaded, but its entry point failed: its place is drawn crossed out
    };
    State state = kPlaced;
    std::string module_file;  // the file found, "" when none was
    // "" when placed; else what is wrong, after where the layout names the
    // gauge: "LAYOUT:LINE: module 'NAME.gau' not found (looked for A, B)",
    // "LAYOUT:LINE: FILE: not a gauge module...". A module named on the
    // command line has no layout line to name.
    std::string message;
};

// Puts a found module file on the panel as the gauge asks, as Panel::Place
// does, unless a front end places its own way.
using PlaceModule = std::function<Status(const std::string& module_file, const GaugePlacement& gauge)>;

// Where the layout names a gauge, to start a message about it: "LAYOUT:LINE: ",
// or "" for a module named on the command line.
std::string GaugeLocation(const PanelLayout& layout, const GaugePlacement& gauge);

// The layout a tool's input names: the layout file, read; or a single
// module file (see LooksLikeModule) at 0, 0, at `size` when one is given.
Result<PanelLayout> LayoutOfInput(const std::string& input, std::optional<std::pair<int, int>> size = {});

class LayoutPanel {
public:
    // The host keeps no log of every call and passes no click sound on: a
    // panel may run for as long as a user likes. A call into a gauge that
    // runs longer than hang_seconds stops the gauge. Each module runs in a
    // runner of its own unless asked otherwise.
    explicit LayoutPanel(PanelLayout layout, double hang_seconds = kDefaultHangSeconds,
                         Isolation isolation = Isolation::kRunners);
    LayoutPanel(const LayoutPanel&) = delete;
    LayoutPanel& operator=(const LayoutPanel&) = delete;

    Host& host() { return host_; }
    const Host& host() const { return host_; }
    Panel& panel() { return panel_; }
    const Panel& panel() const { return panel_; }
    const PanelLayout& layout() const { return layout_; }

    // Seeks every gauge's module file as Panel::FindModule does and places
    // each found, in layout order: one outcome for each gauge of the layout.
    // Called once, before anything else is asked of the panel.
    const std::vector<GaugeOutcome>& PlaceGauges(const std::string& module_folder, const PlaceModule& place = {});
    const std::vector<GaugeOutcome>& outcomes() const { return outcomes_; }

    // The picture within its limits (CheckPanelSize).
    Status CheckSize() { return CheckPanelSize(panel_, layout_); }
    // The layout's bus switch and variables over whatever the store holds
    // (ApplyLayoutValues).
    void SetValues();
    // Starts every gauge, runs one frame, then makes the layout's clicks, each
    // followed by a frame (StartWithLayoutClicks).
    void Start(const std::function<void(const ClickRequest&)>& missed = {});
    // The frames the layout asks for after its clicks.
    void RunFrames();

    // Each gauge the picture does not hold whole (PlacementWarnings).
    std::vector<std::string> PlacementWarnings();
    // The layout's variables no gauge read, or gave a BCD word as a real
    // (VariableWarnings): known once started.
    std::vector<std::string> VariableWarnings();

    // The size of the picture (LayoutPictureSize) and what shows between the gauges.
    std::pair<int, int> PictureSize() { return LayoutPictureSize(panel_, layout_); }
    uint32_t background() const;
    // The picture as the panel stands: the canvas made its size and
    // background, and every gauge drawn on it.
    void Draw(Canvas& canvas);

private:
    PanelLayout layout_;
    Host host_;
    Panel panel_;
    Isolation isolation_;
    std::vector<GaugeOutcome> outcomes_;
};

}  // namespace host
