// The panel a measurement runs on, set up as panelhost sets one up: placed,
// held to the picture's limits, its values set, started with the layout's
// clicks, then the layout's frames.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "cycle_timer.h"
#include "layout_panel.h"
#include "result.h"

namespace bench {

struct PanelSetUp {
    std::unique_ptr<host::LayoutPanel> panel;
    std::vector<std::string> module_files;  // of every gauge that loaded
    double milliseconds = 0;                // setting it up took, from nothing to its layout's last frame
};

// An Error when a gauge cannot be placed (one line for each) or the picture
// is beyond its limits. A process holds one host at a time, so the panel
// set up before must be gone.
host::Result<PanelSetUp> SetUpPanel(const host::PanelLayout& layout, host::Isolation isolation,
                                    const CycleTimer& timer);

}  // namespace bench
