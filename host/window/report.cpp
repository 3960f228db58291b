/*
 * Turns the figures held by the session and the window into lines of text for Say, changing
 * neither the counts nor the timings.
 */
#include "report.h"

#include <cstdio>

#include "text_utilities.h"

namespace panelwindow {

void ReportGauges(const std::string& input, PanelSession& session) {
    // The first number counts the panel's running gauges, the second those the layout lists.
    Say(input + ": " + std::to_string(session.panel().size()) + " of " +
        std::to_string(session.layout().gauges.size()) + " gauges running");
    for (const GaugeFailure& f : session.failures()) Say("not running: " + f.message);
}

void ReportWarnings(const PanelSession& session) {
    for (const std::string& warning : session.warnings()) Say("warning: " + warning);
}

void ReportWindow(PanelWindow& window) {
    POINT origin = window.PanelOrigin();
    SIZE inside = window.ClientSize();
    // The strip takes the rightmost kStripWidth pixels; this x counts from the window's inner left
    // edge, while the panel's origin is in screen coordinates.
    int strip_x = inside.cx - kStripWidth;
    Say("panel at " + std::to_string(origin.x) + "," + std::to_string(origin.y) + " on the screen, " +
        window.HowShown() + "; the strip at x " + std::to_string(strip_x) + " of a window " +
        std::to_string(inside.cx) + " x " + std::to_string(inside.cy) + " inside");
}

void ReportFrames(const PanelWindow& window) {
    char summary[160];
    // The busy share is a fraction, so 0.25 prints as 25%.
    std::snprintf(summary, sizeof summary,
                  "%llu frames in %.1f s (%.1f frames/s, %.1f ms of work each, busy %.0f%% of the time)",
                  static_cast<unsigned long long>(window.frames()), window.seconds_running(), window.rate(),
                  window.milliseconds_per_frame(), 100.0 * window.busy_share());
    Say(summary);
}

}  // namespace panelwindow
