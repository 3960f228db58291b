// panelhost's command line: its usage, its options, and what they ask for
// together.
#pragma once

#include <optional>
#include <string>
#include <utility>

#include "call_guard.h"
#include "panel_layout.h"
#include "result.h"

extern const char kUsage[];

// The picture a run writes unless -o names another.
inline const std::string kDefaultOutput = "panel.png";

struct Options {
    bool usage = false;  // -h or --help: the usage, and nothing else
    std::string input;
    std::string output = kDefaultOutput;
    std::string module_folder;
    host::PanelLayout overrides;  // values given on the command line
    std::optional<std::pair<int, int>> size;
    double hang_seconds = host::kDefaultHangSeconds;
    bool quiet = false;
    bool values = false;  // the variables read and key events sent, in words, after the run
    bool areas = false;
    std::string frames_to;
    bool describe = false;
    bool json = false;
    bool records_only = false;
    std::string print_to;
    std::string batch;
    // The gauges in panelhost's own process rather than each module in a runner.
    bool in_process = false;
};

// The options the arguments after the program's name give, checked against
// each other; an Error says what is wrong with the command line.
host::Result<Options> ReadOptions(int argc, const char* const* argv);
