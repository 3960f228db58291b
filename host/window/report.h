// What panelwindow says while it runs (see Say), each line after its name: the
// gauges running and those not, what is doubtful in the layout, where the
// panel is on the screen, and how the frames went.
#pragma once

#include <string>

#include "command_line.h"
#include "message_log.h"
#include "panel_session.h"
#include "panel_window.h"

namespace panelwindow {

inline const host::ToolMessages kSay("panelwindow");

// "INPUT: 3 of 4 gauges running", then each gauge not running with the reason.
void ReportGauges(const std::string& input, PanelSession& session);
// Every warning about the layout, known once the session has started.
void ReportWarnings(const PanelSession& session);
// Where the panel is on the screen, its size and how the view shows it,
// where the strip begins and the window's size.
void ReportWindow(PanelWindow& window);
// How many frames ran in how long, the work each took, and how much of the
// time the window was busy (frames and the messages between them).
void ReportFrames(const PanelWindow& window);

}  // namespace panelwindow
