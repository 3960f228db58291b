// panelwindow's messages. A windowed program has no console: each message
// goes to the log file, to the window's log pane, and to the standard output
// when the program was given one (started from a shell with its output
// redirected, as the tests start it).
#pragma once

#include <string>
#include <vector>

#include "result.h"

namespace panelwindow {

// Where the messages of the window showing `input` are written: NAME.log
// beside the layout (or module) file, where the designer's work is; in the
// temporary folder when that folder cannot be written.
std::string LogFileFor(const std::string& input);

// Starts the log file afresh at `path` with what was said so far; an Error
// when it cannot be written.
host::Status OpenLogFile(const std::string& path);

// "panelwindow: TEXT" on the standard output and in the log file, at once,
// and TEXT kept for the log pane.
void Say(const std::string& text);
// The time of day messages begin with, "17:42:05".
std::string ClockTime();

// The messages said since the last call, for the log pane.
std::vector<std::string> TakeSaid();

}  // namespace panelwindow
