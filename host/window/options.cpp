/*
 * Turns the command line into an Options through a table whose entries write straight into it,
 * then fills in the module folder if none was given. A missing layout stays an empty `input`, and
 * looking for the default one on disk is a separate call, DefaultLayout. Errors go back to the
 * caller as results, with nothing printed here.
 */
#include "options.h"

#include "command_line.h"
#include "executable_folder.h"
#include "file_system.h"
#include "panel_layout.h"

namespace panelwindow {

// The defaults are written out by hand in this text, so a change to kDefaultLayout,
// host::kDefaultHangSeconds or the folder ReadOptions fills in needs the same change here.
const char kUsage[] =
    "usage: panelwindow [options] [LAYOUT.ini | MODULE.gau]\n"
    "Opens a window that runs a panel layout (default: panels\\in_flight.ini, sought\n"
    "in the current folder, beside panelwindow.exe and one folder up) or a single\n"
    "gauge module at 18 frames a second. Click the gauges as a pilot would; the\n"
    "strip beside the panel sets the variables they read and lists the key events\n"
    "and sounds they produce. A gauge that cannot be loaded, or that faults or hangs\n"
    "(it is then stopped and drawn crossed out), is named in the strip with the\n"
    "reason; the others run. A layout file saved while the window runs is read\n"
    "again (one that cannot be read is told with its line, and the panel shown\n"
    "stays). F12 or Ctrl+P saves the panel's picture beside the layout, as\n"
    "panelhost draws it. E turns edit mode on: drag a gauge to move it, a corner to\n"
    "scale it, arrows nudge, Delete removes, Insert adds, G snaps, Ctrl+Z undoes and\n"
    "Ctrl+S saves the layout, its comments kept (also in the window menu, Alt+Space).\n"
    "The messages show in the window's log and go to NAME.log beside the layout.\n"
    "\n"
    "      --modules FOLDER   where a layout's module files are looked up after the\n"
    "                         layout's own folder (default: modules beside panelwindow.exe)\n"
    "      --sound            play the gauges' click sounds (also a box in the strip)\n"
    "      --hang-limit SECONDS   a call into a gauge that runs longer is a hang: the\n"
    "                         gauge is stopped (default: 5)\n"
    "      --in-process       run the gauges in the window's own process, under the\n"
    "                         guard, instead of each module in a runner\n"
    "                         (gaugerunner.exe) of its own: for a debugger that\n"
    "                         follows a gauge. A gauge can then take the window down\n"
    "                         (ending the process, a fault in a thread of its own, a\n"
    "                         hang holding a lock, a damaged heap)\n"
    "  -h, --help             this text\n";

namespace {

constexpr char kDefaultLayout[] = "panels\\in_flight.ini";

// The entries and both lambdas hold the pointer `o`, not a copy, so the Options must outlive the
// returned table.
host::CommandLine OptionTable(Options* o) {
    return {
        {
            host::Text({"--modules"}, "FOLDER", &o->module_folder),
            host::Switch({"--sound"}, &o->sound),
            host::Switch({"--in-process"}, &o->in_process),
            {{"--hang-limit"},
             "SECONDS",
             [o](const std::string& v) -> host::Status {
                 host::Result<double> seconds = host::ParseSeconds(v);
                 if (!seconds) return std::move(seconds).error();
                 o->hang_seconds = *seconds;
                 return {};
             }},
        },
        [o](const std::string& argument) -> host::Status {
            // The new argument is stored before the check, so `first` keeps the earlier one for
            // the message: with a.ini then b.ini, `input` is already b.ini when the error names
            // both. ReadOptions then drops the whole Options.
            std::string first = o->input;
            o->input = argument;
            if (!first.empty())
                return host::Failure("one layout or module at a time; '" + first + "' and '" + argument + "' given");
            return {};
        },
    };
}

}  // namespace

host::Result<Options> ReadOptions(int argc, const char* const* argv) {
    Options o;
    host::Result<host::Asked> asked = host::ReadCommandLine(OptionTable(&o), argc, argv);
    if (!asked) return std::move(asked).error();
    // A fresh Options, so whatever else was given beside --help is dropped.
    if (*asked == host::Asked::kUsage) return Options{.usage = true};
    // Filled in after parsing, so an empty folder given to --modules counts as none given.
    if (o.module_folder.empty()) o.module_folder = host::ExecutableFolder() + "\\modules";
    return o;
}

host::Result<std::string> DefaultLayout() {
    std::string looked;
    // The order decides: the first folder that holds the layout wins, so one under the current
    // folder hides the one beside the program.
    for (const std::string& folder : {std::string("."), host::ExecutableFolder(), host::ExecutableFolder() + "\\.."}) {
        std::string path = folder + "\\" + kDefaultLayout;
        if (host::Exists(path)) return path;
        // Each path that failed is kept, with a comma before all but the first, for the error
        // below.
        looked += (looked.empty() ? "" : ", ") + path;
    }
    return host::Failure(std::string("no layout given, and the default ") + kDefaultLayout +
                         " is in none of the places looked: " + looked);
}

}  // namespace panelwindow
