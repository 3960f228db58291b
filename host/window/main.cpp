// panelwindow: opens a window that shows a panel layout (or one module) live,
// at the simulator's 18 frames a second, to be clicked and set by hand.
#include <windows.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "command_line.h"
#include "executable_folder.h"
#include "fonts.h"
#include "layout_setup.h"
#include "panel_layout.h"
#include "panel_session.h"
#include "panel_window.h"
#include "text_utilities.h"
#include "path_names.h"
#include "wide_text.h"

namespace {

const host::ToolMessages kSay("panelwindow");
constexpr char kDefaultLayout[] = "panels\\in_flight.ini";

const char kUsage[] =
    "usage: panelwindow [options] [LAYOUT.ini | MODULE.gau]\n"
    "Opens a window that runs a panel layout (default: panels\\in_flight.ini, sought\n"
    "in the current folder, beside panelwindow.exe and one folder up) or a single\n"
    "gauge module at 18 frames a second. Click the gauges as a pilot would; the\n"
    "strip beside the panel sets the variables they read and lists the key events\n"
    "and sounds they produce. A gauge that cannot be loaded, or that faults or hangs\n"
    "(it is then stopped and drawn crossed out), is named in the strip with the\n"
    "reason; the others run.\n"
    "\n"
    "      --modules FOLDER   where a layout's module files are looked up after the\n"
    "                         layout's own folder (default: modules beside panelwindow.exe)\n"
    "      --sound            play the gauges' click sounds (also a box in the strip)\n"
    "      --hang-limit SECONDS   a call into a gauge that runs longer is a hang: the\n"
    "                         gauge is stopped (default: 5)\n"
    "  -h, --help             this text\n";

struct Options {
    std::string input;
    std::string module_folder;
    double hang_seconds = host::kDefaultHangSeconds;
    bool sound = false;
};

void Say(const std::string& text) {
    std::printf("panelwindow: %s\n", host::Printable(text).c_str());
    std::fflush(stdout);
}

// The default layout's path, or "" and *looked listing where it was sought.
std::string DefaultLayout(std::string* looked) {
    for (const std::string& folder : {std::string("."), host::ExecutableFolder(), host::ExecutableFolder() + "\\.."}) {
        std::string path = folder + "\\" + kDefaultLayout;
        if (GetFileAttributesW(host::Wide(path).c_str()) != INVALID_FILE_ATTRIBUTES) return path;
        *looked += (looked->empty() ? "" : ", ") + path;
    }
    return {};
}

// Why no window could be made: under Wine a window needs the X display that
// DISPLAY names, and the Wine session's desktop must have been started with one.
std::string WithoutWindow(const std::string& error) {
    char display[256];
    DWORD length = GetEnvironmentVariableA("DISPLAY", display, sizeof display);
    std::string which =
        length && length < sizeof display
            ? "DISPLAY is '" + std::string(display) +
                  "': check that an X server answers there. If one does, another Wine program started this "
                  "Wine session's desktop without a display: end the session (wineserver -k), or give the window "
                  "a desktop of its own (wine explorer /desktop=panel,1600x1000 panelwindow.exe)"
            : "DISPLAY is not set: start an X server (or Xvfb) and set it, e.g. DISPLAY=:0";
    return error + "; panelwindow needs an X display (DISPLAY) under Wine. " + which;
}

host::CommandLine OptionTable(Options* o) {
    return {
        kUsage,
        {
            host::Text({"--modules"}, "FOLDER", &o->module_folder),
            host::Switch({"--sound"}, &o->sound),
            {{"--hang-limit"},
             "SECONDS",
             [o](const std::string& v, std::string* why) { return host::ParseSeconds(v, &o->hang_seconds, why); }},
        },
        [o](const std::string& argument, std::string* why) {
            if (!o->input.empty())
                *why = "one layout or module at a time; '" + o->input + "' and '" + argument + "' given";
            o->input = argument;
            return why->empty();
        },
    };
}

// nullopt when the options are good, else the status to end with.
std::optional<int> ParseOptions(int argc, const char* const* argv, Options* o) {
    if (std::optional<int> status = host::ReadCommandLine(OptionTable(o), kSay, argc, argv)) return status;
    if (o->input.empty()) {
        std::string looked;
        o->input = DefaultLayout(&looked);
        if (o->input.empty())
            return kSay.Failed(std::string("no layout given, and the default ") + kDefaultLayout +
                               " is in none of the places looked: " + looked);
    }
    if (o->module_folder.empty()) o->module_folder = host::ExecutableFolder() + "\\modules";
    return std::nullopt;
}

int Run(const Options& o) {
    host::PanelLayout layout;
    std::string error;
    if (host::LooksLikeModule(o.input)) {
        layout.gauges.push_back({o.input, 0, 0, 0, 0, 0});
    } else if (!host::ReadLayout(o.input, &layout, &error)) {
        return kSay.Failed(error);
    }

    panelwindow::PanelSession session(layout, o.module_folder, o.hang_seconds);
    session.host().pass_sounds_on = o.sound;
    Say(o.input + ": " + std::to_string(session.panel().size()) + " of " + std::to_string(layout.gauges.size()) +
        " gauges running");
    for (const panelwindow::GaugeFailure& f : session.failures()) Say("not running: " + f.message);
    error = host::PanelSizeFault(session.panel(), layout);
    if (!error.empty()) return kSay.Failed(error);
    session.Start();
    for (const std::string& warning : session.warnings()) Say("warning: " + warning);

    panelwindow::PanelWindow window(session);
    if (!window.Create("panelwindow - " + host::FileName(o.input), &error)) return kSay.Failed(WithoutWindow(error));
    auto [width, height] = session.PictureSize();
    POINT origin = window.PanelOrigin();
    SIZE inside = window.ClientSize();
    Say("panel at " + std::to_string(origin.x) + "," + std::to_string(origin.y) + " on the screen, " +
        std::to_string(width) + " x " + std::to_string(height) + " pixels, in a window " + std::to_string(inside.cx) +
        " x " + std::to_string(inside.cy) + " inside");

    timeBeginPeriod(1);  // waits to the millisecond, so frames come on time
    MSG message;
    bool running = true;
    while (running) {
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (message.message == WM_QUIT) {
                running = false;
                break;
            }
            window.Dispatch(message);
        }
        if (!running) break;
        DWORD wait = window.RunDueFrames();
        if (wait) MsgWaitForMultipleObjectsEx(0, nullptr, wait, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    }
    timeEndPeriod(1);

    char summary[128];
    std::snprintf(summary, sizeof summary, "%llu frames in %.1f s (%.1f frames/s, %.1f ms of work each)",
                  static_cast<unsigned long long>(window.frames()), window.seconds_running(), window.rate(),
                  window.milliseconds_per_frame());
    Say(summary);
    return 0;
}

}  // namespace

int main() {
    host::PrintInUtf8();
    host::Utf8Arguments arguments;
    Options options;
    if (std::optional<int> status = ParseOptions(arguments.argc(), arguments.argv(), &options)) return *status;
    host::MakeMappedFontsAvailable();
    return Run(options);
}
