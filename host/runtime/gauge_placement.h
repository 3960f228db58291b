// Putting a layout's gauges on a panel: each module file sought, loaded and
// placed, and one outcome for each gauge, worded the same way by every front
// end that shows a layout.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "panel.h"
#include "panel_layout.h"

namespace host {

struct GaugeOutcome {
    enum Result {
        kPlaced,     // running on the panel
        kNotFound,   // no module file where it was sought
        kNotLoaded,  // the file did not load: its place stays empty
        kStopped,    // loaded, but its entry point failed: its place is drawn crossed out
    };
    Result result = kPlaced;
    std::string module_file;  // the file found, "" when none was
    // "" when placed; else what is wrong, after where the layout names the
    // gauge: "LAYOUT:LINE: module 'NAME.gau' not found (looked for A, B)",
    // "LAYOUT:LINE: FILE: not a gauge module...". A module named on the
    // command line has no layout line to name.
    std::string message;
};

// Puts a found module file on the panel as the gauge asks; false and *error
// naming the file when it does not load. Panel::Place unless a front end
// places its own way.
using PlaceModule =
    std::function<bool(const std::string& module_file, const GaugePlacement& gauge, std::string* error)>;

// Seeks every gauge's module file as Panel::FindModule does and places each
// that is found, in layout order; one outcome for each gauge of the layout.
std::vector<GaugeOutcome> PlaceLayoutGauges(Panel& panel, const PanelLayout& layout, const std::string& module_folder,
                                            const PlaceModule& place = {});

// Where the layout names a gauge, to start a message about it: "LAYOUT:LINE: ",
// or "" for a module named on the command line.
std::string GaugeLocation(const PanelLayout& layout, const GaugePlacement& gauge);

}  // namespace host
