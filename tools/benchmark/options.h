// benchmark's command line: its usage and options.
#pragma once

#include <string>

#include "result.h"

namespace bench {

extern const char kUsage[];

struct Options {
    bool usage = false;  // -h or --help: the usage, and nothing else
    std::string layout = PANELS_DIR "/in_flight.ini";
    int frames = 20000;
    int draws = 500;
    std::string update_only;  // a module name, "panel", or "" for the whole report
    bool layout_given = false;
};

// The options the arguments after the program's name give; an Error says
// what is wrong with the command line.
host::Result<Options> ReadOptions(int argc, const char* const* argv);

}  // namespace bench
