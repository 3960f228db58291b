// panelwindow's command line: its usage, its options, and the layout it
// shows when none is named.
#pragma once

#include <string>

#include "call_guard.h"
#include "result.h"

namespace panelwindow {

extern const char kUsage[];

struct Options {
    bool usage = false;  // -h or --help: the usage, and nothing else
    std::string input;   // "" for the default layout
    std::string module_folder;
    double hang_seconds = host::kDefaultHangSeconds;
    bool sound = false;
    // The gauges in the window's own process rather than each module in a runner.
    bool in_process = false;
};

// The options the arguments after the program's name give; an Error says
// what is wrong with the command line.
host::Result<Options> ReadOptions(int argc, const char* const* argv);

// The default layout, panels\in_flight.ini, sought in the current folder,
// beside the program and one folder up; an Error names every place looked.
host::Result<std::string> DefaultLayout();

}  // namespace panelwindow
