/*
 * Turns a layout's gauge list into gauges on a panel and records one outcome for each, in the same
 * order. For each gauge it seeks the module file, rules out a folder, then places the file; the
 * first step to fail sets the result and the message. A failure does not keep the gauges after it
 * from being tried.
 */
#include "gauge_placement.h"

#include <windows.h>

#include "wide_text.h"

namespace host {

namespace {

bool IsFolder(const std::string& path) {
    // A failed query returns a value with every bit set, so testing the directory bit alone would
    // make a missing path look like a folder.
    DWORD attributes = GetFileAttributesW(Wide(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace

std::string GaugeLocation(const PanelLayout& layout, const GaugePlacement& gauge) {
    return layout.path.empty() ? "" : layout.path + ":" + std::to_string(gauge.line) + ": ";
}

std::vector<GaugeOutcome> PlaceLayoutGauges(Panel& panel, const PanelLayout& layout, const std::string& module_folder,
                                            const PlaceModule& place) {
    std::vector<GaugeOutcome> outcomes;
    for (const GaugePlacement& g : layout.gauges) {
        GaugeOutcome& outcome = outcomes.emplace_back();
        std::string looked, error;
        outcome.module_file = Panel::FindModule(g.module, layout.path, module_folder, &looked);
        if (outcome.module_file.empty()) {
            outcome.result = GaugeOutcome::kNotFound;
            outcome.message =
                GaugeLocation(layout, g) + "module '" + g.module + "' not found (looked for " + looked + ")";
            continue;
        }
        if (IsFolder(outcome.module_file)) {
            outcome.result = GaugeOutcome::kNotLoaded;
            outcome.message = GaugeLocation(layout, g) + outcome.module_file + ": is a folder, not a gauge module file";
            continue;
        }
        // A module whose entry point fails is placed as a stopped gauge,
        // which the panel does not count among its running ones.
        size_t running = panel.size();
        bool placed = place ? place(outcome.module_file, g, &error)
                            : panel.Place(outcome.module_file, g.x, g.y, g.width, g.height, &error);
        // A true return is not enough: panel.size() must also have grown, or the outcome becomes
        // kStopped with the text in error.
        if (placed && panel.size() > running) continue;
        outcome.result = placed ? GaugeOutcome::kStopped : GaugeOutcome::kNotLoaded;
        outcome.message = GaugeLocation(layout, g) + error;
    }
    return outcomes;
}

}  // namespace host
