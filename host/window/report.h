// What panelwindow prints while it runs, each line after its name: the
// gauges running and those not, what is doubtful in the layout, where the
// panel is on the screen, and how the frames went.
#pragma once

#include <string>

#include "command_line.h"
#include "panel_session.h"
#include "panel_window.h"

namespace panelwindow {

inline const host::ToolMessages kSay("panelwindow");

// "panelwindow: TEXT" on the standard output, at once.
void Say(const std::string& text);
// "INPUT: 3 of 4 gauges running", then each gauge not running with the reason.
void ReportGauges(const std::string& input, PanelSession& session);
// Every warning about the layout, known once the session has started.
void ReportWarnings(const PanelSession& session);
// Where the panel is on the screen, its size and the window's.
void ReportWindow(PanelWindow& window, PanelSession& session);
// How many frames ran in how long, and the work each took.
void ReportFrames(const PanelWindow& window);

}  // namespace panelwindow
