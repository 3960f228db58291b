// panelhost: draws a gauge module, or a panel of them, to a PNG after running
// it for some frames with the given variables and clicks, and prints the key
// events and sounds the gauges produced.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "area_overlay.h"
#include "describe_output.h"
#include "elements.h"
#include "frame_files.h"
#include "layout_setup.h"
#include "panel.h"
#include "png_file.h"
#include "standard_run.h"
#include "text_utilities.h"

namespace {

constexpr int kFailed = 1;    // a bad module, layout or output file
constexpr int kBadUsage = 2;  // a bad command line

const char kUsage[] =
    "usage: panelhost [options] MODULE.gau | LAYOUT.ini\n"
    "       panelhost --describe MODULE.gau [--json]\n"
    "Runs one gauge module, or the panel a layout file describes, for some frames\n"
    "and draws it to a PNG; prints the key events and sounds the gauges produced.\n"
    "\n"
    "  -o, --output FILE          PNG to write (default: panel.png)\n"
    "  -f, --frames N             frames to run after the clicks (default: 2)\n"
    "  -s, --set TOKEN=VALUE      a variable's value: a real, or word:N for a BCD word\n"
    "                             (-s 146=420, -s 38=word:0x7700); may be repeated;\n"
    "                             FIRST..LAST ramps a real from the run's first frame\n"
    "                             to its last (-s 146=200..500)\n"
    "  -c, --click [GAUGE:]X,Y[,KIND]\n"
    "                             a click after the first frame, in panel pixels or in\n"
    "                             the pixels of GAUGE (module name or number from 1);\n"
    "                             KIND left (default), right, middle or drag; repeatable\n"
    "      --size WxH             draw a single module at this size\n"
    "      --bus on|off           the electrical bus, variable 773 (default: on)\n"
    "      --background RRGGBB|transparent   what the panel shows between gauges\n"
    "      --areas                draw every child mouse area over the picture: its box\n"
    "                             coloured by the clicks it takes (green left, magenta\n"
    "                             right, yellow both, orange drag, white other) and\n"
    "                             labelled with its position in the area list\n"
    "      --frames-to FOLDER     also write every frame as FOLDER/frame-0001.png...\n"
    "      --describe             print what the module's records say and what a short\n"
    "                             run of it observes (tokens, what each area's click\n"
    "                             sends); --json prints it as JSON\n"
    "      --modules FOLDER       where module files are looked up when not found as written\n"
    "                             or beside the layout (default: modules beside panelhost.exe)\n"
    "      --hang-limit SECONDS   a call into a gauge that runs longer is a hang: the gauge\n"
    "                             is stopped (default: 5)\n"
    "  -q, --quiet                print only warnings, errors and faults\n"
    "  -h, --help                 this text\n"
    "\n"
    "A gauge that faults or hangs is stopped: it gets no further calls, its place is\n"
    "drawn crossed out, and panelhost says why and ends with status 1.\n"
    "\n"
    "A layout file has the sections [panel] (frames, bus, background, size),\n"
    "[gauges] ('module file, x, y[, width, height]' per gauge), [variables]\n"
    "('TOKEN = VALUE') and [clicks] ('[GAUGE:] X, Y[, KIND]'). Order of a run:\n"
    "start, one frame, each click followed by one frame, then the frames asked for.\n";

struct Options {
    std::string input;
    std::string output = "panel.png";
    std::string module_folder;
    host::PanelLayout overrides;  // values given on the command line
    std::optional<std::pair<int, int>> size;
    double hang_seconds = host::kDefaultHangSeconds;
    bool quiet = false;
    bool areas = false;
    std::string frames_to;
    bool describe = false;
    bool json = false;
};

int Usage(const std::string& why) {
    std::fprintf(stderr, "panelhost: %s\n(panelhost --help lists the options)\n", why.c_str());
    return kBadUsage;
}

int Failure(const std::string& why) {
    std::fprintf(stderr, "panelhost: %s\n", why.c_str());
    return kFailed;
}

bool IsFolder(const std::string& path) {
    DWORD attributes = GetFileAttributesA(path.c_str());
    return (!path.empty() && (path.back() == '/' || path.back() == '\\')) ||
           (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY));
}

bool EndsInPng(const std::string& path) {
    return path.size() > 4 && lstrcmpiA(path.c_str() + path.size() - 4, ".png") == 0;
}

// Returns -1 when the options are good, else the exit status.
int ParseOptions(int argc, char** argv, Options* o) {
    std::vector<std::string> args(argv + 1, argv + argc);
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        std::string why;
        auto value = [&](std::string* out) {
            if (i + 1 >= args.size()) return false;
            *out = args[++i];
            return true;
        };
        std::string v;
        if (a == "-h" || a == "--help") {
            std::fputs(kUsage, stdout);
            return 0;
        } else if (a == "-q" || a == "--quiet") {
            o->quiet = true;
        } else if (a == "--areas") {
            o->areas = true;
        } else if (a == "--describe") {
            o->describe = true;
        } else if (a == "--json") {
            o->json = true;
        } else if (a == "-o" || a == "--output" || a == "-f" || a == "--frames" || a == "-s" || a == "--set" ||
                   a == "-c" || a == "--click" || a == "--size" || a == "--bus" || a == "--background" ||
                   a == "--modules" || a == "--hang-limit" || a == "--frames-to") {
            if (!value(&v)) return Usage("option " + a + " needs a value");
            bool good = true;
            if (a == "-o" || a == "--output") {
                o->output = v;
                if (IsFolder(v))
                    return Failure(v + ": is a folder; -o takes the file to write, such as " +
                                   (v.back() == '/' || v.back() == '\\' ? v : v + "/") + "panel.png");
                good = EndsInPng(v);
                if (!good) why = "'" + v + "' does not end in .png: panelhost writes PNG files only";
            } else if (a == "-f" || a == "--frames") {
                int frames;
                good = host::ParseCount(v, &frames, &why);
                o->overrides.frames = frames;
            } else if (a == "-s" || a == "--set") {
                host::VariableSetting setting;
                good = host::ParseVariableSetting(v, &setting, &why);
                o->overrides.variables.push_back(setting);
            } else if (a == "-c" || a == "--click") {
                host::ClickRequest click;
                good = host::ParseClick(v, &click, &why);
                o->overrides.clicks.push_back(click);
            } else if (a == "--size") {
                int width, height;
                good = host::ParseSize(v, &width, &height, &why);
                o->size = {width, height};
            } else if (a == "--bus") {
                bool on;
                good = host::ParseSwitch(v, &on, &why);
                o->overrides.bus = on;
            } else if (a == "--background") {
                uint32_t colour;
                good = host::ParseBackground(v, &colour, &why);
                o->overrides.background = colour;
            } else if (a == "--hang-limit") {
                good = host::ParseSeconds(v, &o->hang_seconds, &why);
            } else if (a == "--frames-to") {
                o->frames_to = v;
            } else {
                o->module_folder = v;
            }
            if (!good) return Usage(a + ": " + why);
        } else if (a.size() > 1 && a[0] == '-') {
            return Usage("unknown option '" + a + "'");
        } else if (!o->input.empty()) {
            return Usage("one module or layout file at a time; '" + o->input + "' and '" + a + "' given");
        } else {
            o->input = a;
        }
    }
    if (o->input.empty()) return Usage("no module or layout file given");
    if (o->json && !o->describe) return Usage("--json goes with --describe");
    if (o->describe && (o->areas || !o->frames_to.empty() || o->size || o->output != "panel.png" ||
                        o->overrides.frames || o->overrides.bus || o->overrides.background ||
                        !o->overrides.variables.empty() || !o->overrides.clicks.empty()))
        return Usage("--describe runs the module its own standard way; it takes only --json and -q");
    if (o->module_folder.empty()) o->module_folder = host::ExecutableFolder() + "\\modules";
    return -1;
}

template <typename T>
void Override(std::optional<T>& into, const std::optional<T>& from) {
    if (from) into = from;
}

// Every module the layout names is sought before any is loaded, so that one
// message lists all that are missing. "" when all are placed, else the message.
std::string PlaceGauges(host::Panel& panel, const host::PanelLayout& layout, const std::string& module_folder) {
    std::vector<std::string> paths;
    std::string missing;
    for (const host::GaugePlacement& g : layout.gauges) {
        std::string looked;
        paths.push_back(host::Panel::FindModule(g.module, layout.path, module_folder, &looked));
        if (paths.back().empty()) {
            if (!layout.path.empty()) missing += "\n" + layout.path + ":" + std::to_string(g.line) + ":";
            missing += " module '" + g.module + "' not found (looked for " + looked + ")";
        }
    }
    if (!missing.empty())
        return layout.path.empty() ? missing.substr(1) + "\nbuild it first, or give --modules FOLDER"
                                   : "the layout names modules that are not built" + missing +
                                         "\nbuild them first, or give --modules FOLDER";
    for (size_t i = 0; i < paths.size(); ++i) {
        const host::GaugePlacement& g = layout.gauges[i];
        std::string error;
        if (!panel.Place(paths[i], g.x, g.y, g.width, g.height, &error))
            return (layout.path.empty() ? "" : layout.path + ":" + std::to_string(g.line) + ": ") + error;
    }
    for (const host::ClickRequest& c : layout.clicks)
        if (!c.gauge.empty() && !panel.FindGauge(c.gauge))
            return "a click names gauge '" + c.gauge + "', which is not on the panel";
    return {};
}

// Start, one frame, each click followed by a frame, then the frames asked for.
void RunFrames(host::Panel& panel, const host::PanelLayout& layout, bool quiet) {
    host::StartWithLayoutClicks(panel, layout, [quiet](const host::ClickRequest& c) {
        if (!quiet)
            std::printf("click at %s%d,%d reached no mouse area\n", c.gauge.empty() ? "" : (c.gauge + ":").c_str(),
                        c.x, c.y);
    });
    for (int i = 0; i < layout.frames.value_or(host::kDefaultLayoutFrames); ++i) panel.Frame();
}

void Report(host::Host& host, bool quiet) {
    if (!quiet) {
        for (const host::GaugeOutput& output : host.KeyEventsAndSounds()) {
            if (const host::KeyEvent* e = output.key_event)
                std::printf("key event %s, value %d, from %s\n", host::DescribeKeyEvent(e->id).c_str(), int(e->value),
                            e->module.c_str());
            else if (const host::SoundCall* s = output.sound)
                std::printf("sound \"%s\", flags %s, from %s\n", s->file.c_str(), host::Hex(s->flags).c_str(),
                            s->module.c_str());
        }
    }
    // A faulty element repeats its fault at every frame: each is told once.
    std::vector<std::pair<std::string, int>> faults;
    for (const std::string& fault : host.faults()) {
        auto same = std::find_if(faults.begin(), faults.end(), [&](const auto& f) { return f.first == fault; });
        if (same == faults.end())
            faults.emplace_back(fault, 1);
        else
            ++same->second;
    }
    for (const auto& [fault, times] : faults)
        std::fprintf(stderr, "host fault: %s%s\n", fault.c_str(),
                     times > 1 ? (" (" + std::to_string(times) + " times)").c_str() : "");
    for (const std::string& stopped : host.stopped()) std::fprintf(stderr, "stopped: %s\n", stopped.c_str());
}

int Run(const Options& o) {
    host::PanelLayout layout;
    std::string error;
    if (host::LooksLikeModule(o.input)) {
        layout.gauges.push_back({o.input, 0, 0, o.size ? o.size->first : 0, o.size ? o.size->second : 0, 0});
    } else {
        if (o.size) return Usage("--size places a single module; a layout gives each gauge its size");
        if (!host::ReadLayout(o.input, &layout, &error)) return Failure(error);
    }
    Override(layout.frames, o.overrides.frames);
    Override(layout.bus, o.overrides.bus);
    Override(layout.background, o.overrides.background);
    layout.variables.insert(layout.variables.end(), o.overrides.variables.begin(), o.overrides.variables.end());
    layout.clicks.insert(layout.clicks.end(), o.overrides.clicks.begin(), o.overrides.clicks.end());

    host::Host host;
    host.pass_sounds_on = false;
    host.record_calls = false;
    host.guard().set_hang_seconds(o.hang_seconds);
    host::Panel panel(host);
    error = PlaceGauges(panel, layout, o.module_folder);
    if (error.empty()) error = host::PanelSizeFault(panel, layout);
    if (!error.empty()) return Failure(error);
    host::ApplyLayoutValues(panel, layout);

    auto [width, height] = host::LayoutPictureSize(panel, layout);
    host::Canvas canvas;
    auto draw = [&] {
        canvas.Reset(width, height, layout.background.value_or(host::kDefaultPanelBackground));
        panel.Draw(canvas);
        if (o.areas) host::DrawAreaOverlay(canvas, panel);
    };
    FrameFiles frame_files;
    std::string frame_error;
    if (!o.frames_to.empty()) {
        if (!frame_files.Open(o.frames_to, host::LayoutRunFrames(layout), &error)) return Failure(error);
        panel.after_frame = [&] {
            draw();
            if (frame_error.empty()) frame_files.Write(canvas, &frame_error);
        };
    }
    RunFrames(panel, layout, o.quiet);
    panel.after_frame = nullptr;
    for (const std::string& warning : host::VariableWarnings(panel, layout))
        std::fprintf(stderr, "panelhost: warning: %s\n", warning.c_str());

    draw();
    bool written = host::WritePng(canvas, o.output, &error);
    Report(host, o.quiet);
    if (!frame_error.empty()) return Failure(frame_error);
    if (!written) return Failure(error);
    if (!o.quiet && !o.frames_to.empty())
        std::printf("wrote %d frames to %s\n", frame_files.written(), o.frames_to.c_str());
    if (!o.quiet) std::printf("wrote %s, %d x %d pixels\n", o.output.c_str(), width, height);
    return host.stopped().empty() ? 0 : kFailed;
}

int Describe(const Options& o) {
    host::ModuleDescription description;
    std::string error;
    if (!host::LooksLikeModule(o.input)) return Usage("--describe takes a module file, not a layout");
    if (!host::DescribeModule(o.input, &description, &error)) return Failure(error);
    std::fputs((o.json ? host::DescriptionJson(description) : host::DescriptionText(description)).c_str(), stdout);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    int status = ParseOptions(argc, argv, &options);
    if (status >= 0) return status;
    return options.describe ? Describe(options) : Run(options);
}
