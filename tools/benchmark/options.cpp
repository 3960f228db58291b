/*
 * Turns the command line into an Options value. ReadOptions makes the defaults, and OptionTable
 * binds each option to a field of that object, so parsing writes straight into it. A bare argument
 * is taken as the layout.
 */
#include "options.h"

#include "command_line.h"
#include "whole_number.h"

namespace bench {

const char kUsage[] =
    "usage: benchmark [LAYOUT.ini] [--frames N] [--draws N] [--update-only GAUGE|panel]\n"
    "Measures the panel of the layout (default: panels/in_flight.ini) in this\n"
    "process and with each module in a runner of its own: N update frames per\n"
    "measurement (default 20000) and N draws of the whole panel (default 500),\n"
    "each N at least 10. Run from the build folder under Wine.\n"
    "--update-only runs N update frames of one gauge (module name) or of the\n"
    "whole panel after setting it up in this process, and nothing else: run it\n"
    "under an instruction counter at two frame counts, and the difference over\n"
    "the difference in frames is the instructions of one frame.\n";

namespace {

// Fewer samples than this give no median worth the name.
constexpr long kFewestSamples = 10;

std::function<host::Status(const std::string&)> Count(const char* what, int* count) {
    return [what, count](const std::string& text) -> host::Status {
        // The upper bound fits an int, so the narrowing below loses nothing. The lowest count, 10,
        // still gives the sampling one warm-up run.
        host::Result<long> n = host::ParseWhole(text, {.what = what, .low = kFewestSamples, .high = 100000000});
        if (!n) return std::move(n).error();
        *count = int(*n);
        return {};
    };
}

host::CommandLine OptionTable(Options* o) {
    return {
        {
            {{"--frames"}, "N", Count("frame count", &o->frames)},
            {{"--draws"}, "N", Count("draw count", &o->draws)},
            host::Text({"--update-only"}, "GAUGE|panel", &o->update_only),
        },
        [o](const std::string& argument) -> host::Status {
            // The earlier value is kept for the message, since the field is overwritten next. The
            // flag tells a layout that was given from the default one: the first argument replaces
            // the default, a second is refused.
            std::string first = o->layout;
            bool given = o->layout_given;
            o->layout = argument;
            o->layout_given = true;
            if (given) return host::Failure("one layout at a time; '" + first + "' and '" + argument + "' given");
            return {};
        },
    };
}

}  // namespace

host::Result<Options> ReadOptions(int argc, const char* const* argv) {
    Options o;
    host::Result<host::Asked> asked = host::ReadCommandLine(OptionTable(&o), argc, argv);
    if (!asked) return std::move(asked).error();
    // A fresh object, so options read before the request for usage are dropped.
    if (*asked == host::Asked::kUsage) return Options{.usage = true};
    return o;
}

}  // namespace bench
