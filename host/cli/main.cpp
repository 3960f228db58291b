// panelhost: draws a gauge module, or a panel of them, to a PNG after running
// it for some frames with the given variables and clicks, and prints the key
// events and sounds the gauges produced.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "batch.h"
#include "command_line.h"
#include "describe_output.h"
#include "elements.h"
#include "executable_folder.h"
#include "frame_files.h"
#include "fresh_modules.h"
#include "gauge_placement.h"
#include "layout_setup.h"
#include "output_to_file.h"
#include "own_console.h"
#include "record_reader.h"
#include "panel.h"
#include "png_file.h"
#include "standard_run.h"
#include "text_utilities.h"
#include "wide_text.h"

namespace {

// Doubles as argv[0] for batch lines in ReadBatchLine, so argument counts there come out as they
// do for a real command line.
const char kTool[] = "panelhost";
// Failed and BadCommandLine both say the message and give back the status to end with, which is
// why callers can return their result directly.
const host::ToolMessages kSay(kTool);

// The defaults quoted in this text are typed by hand. A change to a default in Options, or to the
// host constants behind the frame count and the hang limit, has to be repeated here.
const char kUsage[] =
    "usage: panelhost [options] MODULE.gau | LAYOUT.ini\n"
    "       panelhost --describe MODULE.gau [--json] [--records-only]\n"
    "       panelhost --batch FILE\n"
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
    "                             sends, a gauge stopped); --json prints it as JSON.\n"
    "                             Describing runs the module's start-up and a short run\n"
    "                             under the guard\n"
    "      --records-only         with --describe: read only the records, from the file,\n"
    "                             running none of the module's code (for a file one does\n"
    "                             not trust)\n"
    "      --modules FOLDER       where module files are looked up when not found as written\n"
    "                             or beside the layout (default: modules beside panelhost.exe)\n"
    "      --hang-limit SECONDS   a call into a gauge that runs longer is a hang: the gauge\n"
    "                             is stopped (default: 5)\n"
    "      --print-to FILE        what the run prints (key events, sounds, warnings,\n"
    "                             faults, the description) goes to FILE instead\n"
    "  -q, --quiet                print only warnings, errors and faults\n"
    "      --batch FILE           make the runs FILE lists in this one process, each with\n"
    "                             its gauges loaded afresh: a run a line, its input and\n"
    "                             options as on a command line, quoted as a shell quotes\n"
    "                             them; lines starting with # are left out. Ends with the\n"
    "                             highest status of its runs\n"
    "  -h, --help                 this text\n"
    "\n"
    "A gauge that faults or hangs is stopped: it gets no further calls, its place is\n"
    "drawn crossed out, and panelhost says why and ends with status 1.\n"
    "\n"
    "A layout file has the sections [panel] (frames, bus, background, size),\n"
    "[gauges] ('module file, x, y[, width, height]' per gauge), [variables]\n"
    "('TOKEN = VALUE') and [clicks] ('[GAUGE:] X, Y[, KIND]'). Order of a run:\n"
    "start, one frame, each click followed by one frame, then the frames asked for.\n";

// OptionTable hands out pointers to these fields, so an Options must stay at one address while its
// command line is being read.
struct Options {
    std::string input;
    // Contradiction and main compare against this same literal to tell whether -o changed
    // anything, so all three places have to change together.
    std::string output = "panel.png";
    // Empty until ParseOptions fills in the default. It stays empty for a --batch command line,
    // where each line of the batch file gets an Options of its own.
    std::string module_folder;
    host::PanelLayout overrides;  // values given on the command line
    // Unset is told apart from a given size: ReadInput turns unset into a width and height of 0.
    std::optional<std::pair<int, int>> size;
    double hang_seconds = host::kDefaultHangSeconds;
    bool quiet = false;
    bool areas = false;
    std::string frames_to;
    bool describe = false;
    bool json = false;
    bool records_only = false;
    std::string print_to;
    std::string batch;
};

bool IsFolder(const std::string& path) {
    // A missing path yields INVALID_FILE_ATTRIBUTES, which has every bit set, the directory bit
    // too, so it must be ruled out before that bit is tested. A path written with a slash at its
    // end counts as a folder even when nothing by that name exists.
    DWORD attributes = GetFileAttributesW(host::Wide(path).c_str());
    return (!path.empty() && (path.back() == '/' || path.back() == '\\')) ||
           (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY));
}

bool EndsInPng(const std::string& path) {
    // The length test keeps the pointer from stepping before the start of a short path, and it
    // also refuses a bare ".png", which has exactly 4 characters. Case is ignored, so "a.PNG"
    // passes.
    return path.size() > 4 && lstrcmpiA(path.c_str() + path.size() - 4, ".png") == 0;
}

// Success is read off *why, so *why has to be empty on entry. The path is stored even when it is
// refused; the false return is what ends the run.
bool TakeOutput(const std::string& path, std::string* output, std::string* why) {
    *output = path;
    // The folder test comes first so that "shots/" is answered with the suggestion
    // "shots/panel.png" rather than a complaint about its ending. A folder without the slash gets
    // one added in the suggestion.
    if (IsFolder(path))
        *why = "'" + path + "' is a folder; -o takes the file to write, such as " +
               (path.back() == '/' || path.back() == '\\' ? path : path + "/") + "panel.png";
    else if (!EndsInPng(path))
        *why = "'" + path + "' does not end in .png: panelhost writes PNG files only";
    return why->empty();
}

bool TakeTextFile(const std::string& path, std::string* into, std::string* why) {
    *into = path;
    // Unlike -o, no file ending is asked for: a name that is not a folder passes.
    if (IsFolder(path)) *why = "'" + path + "' is a folder; --print-to takes the file to write";
    return why->empty();
}

// An option a layout file can give too, parsed the layout's way.
template <typename T>
std::function<bool(const std::string&, std::string*)> Into(std::optional<T>* into,
                                                           bool (*parse)(const std::string&, T*, std::string*)) {
    // Only the two pointers are captured, so the optional must outlive the returned function. On a
    // failed parse it keeps what it had, and an option given twice ends with its last value: -f 5
    // -f 8 leaves 8.
    return [into, parse](const std::string& text, std::string* why) {
        // For a plain number this starts out uninitialized; it is read only after parse has
        // returned true.
        T value;
        if (!parse(text, &value, why)) return false;
        *into = value;
        return true;
    };
}

// One more of a repeatable option, parsed the layout's way.
template <typename T>
std::function<bool(const std::string&, std::string*)> Onto(std::vector<T>* list,
                                                           bool (*parse)(const std::string&, T*, std::string*)) {
    // Values are appended in the order they are given, so the list keeps the order of the command
    // line. A value that does not parse adds nothing.
    return [list, parse](const std::string& text, std::string* why) {
        T value;
        if (!parse(text, &value, why)) return false;
        list->push_back(value);
        return true;
    };
}

// The table returned holds pointers into *o and writes through them as the arguments are read, so
// it must not be used after *o is gone or moved.
host::CommandLine OptionTable(Options* o) {
    host::PanelLayout& layout = o->overrides;
    return {
        kUsage,
        {
            {{"-o", "--output"},
             "FILE",
             [o](const std::string& v, std::string* why) { return TakeOutput(v, &o->output, why); }},
            {{"-f", "--frames"}, "N", Into(&layout.frames, host::ParseCount)},
            {{"-s", "--set"}, "TOKEN=VALUE", Onto(&layout.variables, host::ParseVariableSetting)},
            {{"-c", "--click"}, "[GAUGE:]X,Y[,KIND]", Onto(&layout.clicks, host::ParseClick)},
            {{"--size"},
             "WxH",
             [o](const std::string& v, std::string* why) {
                 // Both are left uninitialized and are read only once ParseSize has succeeded.
                 int width, height;
                 if (!host::ParseSize(v, &width, &height, why)) return false;
                 o->size = {width, height};
                 return true;
             }},
            {{"--bus"}, "on|off", Into(&layout.bus, host::ParseSwitch)},
            {{"--background"}, "RRGGBB|transparent", Into(&layout.background, host::ParseBackground)},
            {{"--hang-limit"},
             "SECONDS",
             [o](const std::string& v, std::string* why) { return host::ParseSeconds(v, &o->hang_seconds, why); }},
            host::Text({"--frames-to"}, "FOLDER", &o->frames_to),
            {{"--print-to"},
             "FILE",
             [o](const std::string& v, std::string* why) { return TakeTextFile(v, &o->print_to, why); }},
            host::Text({"--batch"}, "FILE", &o->batch),
            host::Text({"--modules"}, "FOLDER", &o->module_folder),
            host::Switch({"-q", "--quiet"}, &o->quiet),
            host::Switch({"--areas"}, &o->areas),
            host::Switch({"--describe"}, &o->describe),
            host::Switch({"--json"}, &o->json),
            host::Switch({"--records-only"}, &o->records_only),
        },
        [o](const std::string& argument, std::string* why) {
            // The message is built before the input is overwritten, since it names the earlier
            // argument as well as the new one.
            if (!o->input.empty())
                *why = "one module or layout file at a time; '" + o->input + "' and '" + argument + "' given";
            o->input = argument;
            return why->empty();
        },
    };
}

// What the options ask for together: "" when it can be done, else why not.
std::string Contradiction(const Options& o) {
    // The checks run in order and the first that fails is the one told, so a command line without
    // input hears of that before anything else.
    if (o.input.empty()) return "no module or layout file given";
    if (o.json && !o.describe) return "--json goes with --describe";
    if (o.records_only && !o.describe) return "--records-only goes with --describe";
    // The overrides are tested for being given, not for their value: -f is refused here whatever
    // its number. The output is tested by value, so it counts only when it differs from the
    // default name.
    if (o.describe &&
        (o.areas || !o.frames_to.empty() || o.size || o.output != "panel.png" || o.overrides.frames ||
         o.overrides.bus || o.overrides.background || !o.overrides.variables.empty() || !o.overrides.clicks.empty()))
        return "--describe runs the module its own standard way; it takes only --json, --records-only, -q, "
               "--hang-limit and --print-to";
    if (o.describe && !host::LooksLikeModule(o.input)) return "--describe takes a module file, not a layout";
    if (o.size && !host::LooksLikeModule(o.input))
        return "--size places a single module; a layout gives each gauge its size";
    return {};
}

// nullopt when the options are good, else the status to end with.
std::optional<int> ParseOptions(int argc, const char* const* argv, Options* o) {
    // A status from the reader ends everything here; only nullopt lets the checks below go on.
    if (std::optional<int> status = host::ReadCommandLine(OptionTable(o), kSay, argc, argv)) return status;
    // This has to come before Contradiction, which would refuse a batch command line for having no
    // input.
    if (!o->batch.empty()) {
        // The three are the tool's name, --batch and its file. With "panelhost --batch runs.txt
        // -q" the count is 4 and the line is refused.
        if (argc == 3) return std::nullopt;
        return kSay.BadCommandLine(
            "--batch takes no other option nor input: each line of the file gives its run's own");
    }
    std::string contradiction = Contradiction(*o);
    if (!contradiction.empty()) return kSay.BadCommandLine(contradiction);
    // The default is taken from the folder of the executable and not from the current one, so it
    // does not depend on where the tool is started.
    if (o->module_folder.empty()) o->module_folder = host::ExecutableFolder() + "\\modules";
    return std::nullopt;
}

// The layout's gauges on the panel; nullopt when every one is placed, else
// the status to end with once each that is not is named on a line of its own.
// A module that is missing ends the run before it starts; one that is there
// but does not load (a broken or hostile build) leaves its place empty while
// the others run and are drawn, and *not_loaded makes the run fail at its end.
std::optional<int> PlaceGauges(host::Panel& panel, const host::PanelLayout& layout, const std::string& module_folder,
                               bool* not_loaded) {
    // Lives for this one call, so it knows only the modules of this run. A layout may therefore
    // use the same module file twice, while a module left over from an earlier run of a batch is
    // refused.
    FreshModules fresh;
    // The check has to come before Place, because placing is what loads the module. An error from
    // it short-circuits the &&, and the file is then not handed to the panel at all.
    auto place = [&](const std::string& file, const host::GaugePlacement& g, std::string* error) {
        *error = fresh.Check(file);
        return error->empty() && panel.Place(file, g.x, g.y, g.width, g.height, error);
    };
    // One missing file clears found for good, while a single gauge on the panel is enough for
    // placed_any.
    bool found = true, placed_any = false;
    // The loop goes through all outcomes before anything is decided, so a layout with three
    // missing modules names all three in one go.
    for (const host::GaugeOutcome& outcome : host::PlaceLayoutGauges(panel, layout, module_folder, place)) {
        if (outcome.result == host::GaugeOutcome::kNotFound)
            kSay.Failed(outcome.message + "; build it first, or give --modules FOLDER");
        else if (outcome.result == host::GaugeOutcome::kNotLoaded)
            kSay.Failed(outcome.message);
        // *not_loaded is only ever turned on here, so the caller has to start it as false.
        found = found && outcome.result != host::GaugeOutcome::kNotFound;
        *not_loaded = *not_loaded || outcome.result == host::GaugeOutcome::kNotLoaded;
        // A gauge stopped at its start is drawn crossed out and told of with the others that stop.
        placed_any = placed_any || outcome.result == host::GaugeOutcome::kPlaced ||
                     outcome.result == host::GaugeOutcome::kStopped;
    }
    // With three gauges, one that does not load still lets the other two run. One that is not
    // found ends the run, as does having none placed.
    if (!found || !placed_any) return host::kRunFailed;
    return std::nullopt;
}

// A click that names a gauge not on the panel: "" when there is none.
std::string UnknownGauge(host::Panel& panel, const std::vector<host::ClickRequest>& clicks) {
    // A click without a gauge name is meant in panel pixels and passes. The panel itself is asked,
    // so the gauges must be placed before this is called. The first unknown name is the one
    // returned.
    for (const host::ClickRequest& c : clicks)
        if (!c.gauge.empty() && !panel.FindGauge(c.gauge)) return c.gauge;
    return {};
}

// The layout the input names: the layout file's, or a single module's.
std::optional<int> ReadInput(const Options& o, host::PanelLayout* layout) {
    std::string error;
    // A lone module becomes a layout of one gauge at 0,0. Width and height are 0 unless --size was
    // given; --size 200x100 makes them 200 and 100.
    if (host::LooksLikeModule(o.input))
        layout->gauges.push_back({o.input, 0, 0, o.size ? o.size->first : 0, o.size ? o.size->second : 0, 0});
    else if (!host::ReadLayout(o.input, layout, &error))
        return kSay.Failed(error);
    return std::nullopt;
}

// An option that was not given leaves the layout's value alone instead of clearing it.
template <typename T>
void Override(std::optional<T>& into, const std::optional<T>& from) {
    if (from) into = from;
}

// Single values replace the layout's, lists are added behind them. A layout with 10 frames and two
// clicks, run with -f 3 and one -c, ends up with 3 frames and three clicks, the one from -c last.
void AddOverrides(host::PanelLayout* layout, const host::PanelLayout& overrides) {
    Override(layout->frames, overrides.frames);
    Override(layout->bus, overrides.bus);
    Override(layout->background, overrides.background);
    layout->variables.insert(layout->variables.end(), overrides.variables.begin(), overrides.variables.end());
    layout->clicks.insert(layout->clicks.end(), overrides.clicks.begin(), overrides.clicks.end());
}

// The panel ready to run: every gauge placed, every click aimed at one of
// them, the picture within its limits, the values set.
std::optional<int> SetUp(host::Panel& panel, host::PanelLayout* layout, const Options& o, bool* not_loaded) {
    // The steps depend on each other: placing needs the layout read, the click checks need the
    // gauges placed, and the size check and the values need the merged layout. The first step that
    // fails gives the status and the later ones are skipped.
    if (std::optional<int> status = ReadInput(o, layout)) return status;
    if (std::optional<int> status = PlaceGauges(panel, *layout, o.module_folder, not_loaded)) return status;
    // The layout's clicks and those of the command line are checked apart, before AddOverrides
    // joins them, because afterwards it could no longer be told whether the file or a -c named the
    // unknown gauge.
    std::string unknown = UnknownGauge(panel, layout->clicks);
    if (!unknown.empty())
        return kSay.Failed(layout->path + ": a click names gauge '" + unknown + "', which is not on the panel");
    unknown = UnknownGauge(panel, o.overrides.clicks);
    if (!unknown.empty()) return kSay.BadCommandLine("-c: gauge '" + unknown + "' is not on the panel");
    AddOverrides(layout, o.overrides);
    std::string error = host::PanelSizeFault(panel, *layout);
    if (!error.empty()) return kSay.Failed(error);
    // Comes last so that values given with -s are among those applied.
    host::ApplyLayoutValues(panel, *layout);
    return std::nullopt;
}

// Start, one frame, each click followed by a frame, then the frames asked for.
void RunFrames(host::Panel& panel, const host::PanelLayout& layout, bool quiet) {
    // Called for a click that reached no mouse area. It is information rather than a fault: it
    // goes to stdout, is dropped by -q and does not change the status.
    host::StartWithLayoutClicks(panel, layout, [quiet](const host::ClickRequest& c) {
        // The joined name and colon are a temporary that lives until the end of the printf call,
        // so the pointer into it stays good that long. A click without a gauge prints as "10,20",
        // one with a gauge as "NAME:10,20".
        if (!quiet)
            std::printf("click at %s%d,%d reached no mouse area\n", c.gauge.empty() ? "" : (c.gauge + ":").c_str(), c.x,
                        c.y);
    });
    // These frames come on top of those the start and the clicks made: two clicks and -f 3 make 1
    // + 2 + 3 = 6 frames.
    for (int i = 0; i < layout.frames.value_or(host::kDefaultLayoutFrames); ++i) panel.Frame();
}

// What the gauges produced goes to stdout and is dropped by -q; faults and stopped gauges go to
// stderr whatever quiet says.
void Report(host::Host& host, bool quiet) {
    if (!quiet) {
        // Key events and sounds come in one list, so they are printed in that list's order rather
        // than sorted by kind. The pointer that is set tells which of the two an entry is.
        for (const host::GaugeOutput& output : host.KeyEventsAndSounds()) {
            if (const host::KeyEvent* e = output.key_event)
                std::printf("key event %s, value %d, from %s\n", host::DescribeKeyEvent(e->id).c_str(), int(e->value),
                            host::Printable(e->module).c_str());
            else if (const host::SoundCall* s = output.sound)
                std::printf("sound \"%s\", flags %s, from %s\n", host::Printable(s->file).c_str(),
                            host::Hex(s->flags).c_str(), host::Printable(s->module).c_str());
        }
    }
    // A faulty element repeats its fault at every frame: each is told once.
    std::vector<std::pair<std::string, int>> faults;
    // A list searched from the front, rather than a map, keeps the faults in the order they first
    // came. Faults A, B, A are told as "A (2 times)" and then "B".
    for (const std::string& fault : host.faults()) {
        auto same = std::find_if(faults.begin(), faults.end(), [&](const auto& f) { return f.first == fault; });
        if (same == faults.end())
            faults.emplace_back(fault, 1);
        else
            ++same->second;
    }
    for (const auto& [fault, times] : faults)
        std::fprintf(stderr, "host fault: %s%s\n", host::Printable(fault).c_str(),
                     times > 1 ? (" (" + std::to_string(times) + " times)").c_str() : "");
    for (const std::string& stopped : host.stopped())
        std::fprintf(stderr, "stopped: %s\n", host::Printable(stopped).c_str());
}

int Run(const Options& o) {
    // Declared before the panel, which is built on it, so that it is destroyed after the panel.
    host::Host host;
    host.pass_sounds_on = false;
    host.record_calls = false;
    // Set before SetUp, since placing the gauges already runs their start-up code under this
    // limit.
    host.guard().set_hang_seconds(o.hang_seconds);
    host::Panel panel(host);
    host::PanelLayout layout;
    bool not_loaded = false;
    if (std::optional<int> status = SetUp(panel, &layout, o, &not_loaded)) return *status;

    // Taken once, after the gauges are placed, and used for every drawing, so the frame files and
    // the final picture share one size.
    auto [width, height] = host::LayoutPictureSize(panel, layout);
    for (const std::string& warning : host::PlacementWarnings(panel, layout)) kSay.Warning(warning);
    host::Canvas canvas;
    // Each drawing starts by resetting the shared canvas, so nothing of the frame before shows
    // through. The area boxes come after the gauges, or the gauges would cover them.
    auto draw = [&] {
        canvas.Reset(width, height, layout.background.value_or(host::kDefaultPanelBackground));
        panel.Draw(canvas);
        if (o.areas) panel.DrawAreaOverlay(canvas);
    };
    // frame_error is kept apart from error because it is set inside the frame hook, where the run
    // cannot be ended; it is looked at after the report.
    std::string error, frame_error;
    FrameFiles frame_files;
    if (!o.frames_to.empty()) {
        // The number of frames of the whole run, wanted before the first one is made.
        int frames = host::LayoutRunFrames(layout);
        // Only a warning: the run goes on and writes them all.
        if (frames > kManyFrameFiles)
            kSay.Warning("--frames-to: " + std::to_string(frames) + " frames make as many PNG files in " + o.frames_to +
                         "; -f sets how many");
        // Opened before any frame runs, so a folder that cannot be used ends the run before the
        // gauges do anything more.
        if (!frame_files.Open(o.frames_to, frames, &error)) return kSay.Failed(error);
        // Has to be set before RunFrames to catch the very first frame. After a failed write the
        // run goes on, but no more files are written, and the first error is the one kept.
        panel.after_frame = [&] {
            draw();
            if (frame_error.empty()) frame_files.Write(canvas, &frame_error);
            // Progress goes to stderr, so it does not mix with the results on stdout.
            std::string progress = frame_files.Progress();
            if (!o.quiet && !progress.empty())
                std::fprintf(stderr, "%s: %s\n", kTool, host::Printable(progress).c_str());
        };
    }
    RunFrames(panel, layout, o.quiet);
    // The hook refers to the canvas and the frame files, which are declared after the panel and so
    // are destroyed before it. Clearing it keeps the panel from holding on to them.
    panel.after_frame = nullptr;
    for (const std::string& warning : host::VariableWarnings(panel, layout)) kSay.Warning(warning);

    draw();
    // The result is kept and looked at only after Report, so the key events, sounds and faults of
    // the run are told even when the picture could not be written.
    host::Status written = host::WritePng(canvas, o.output);
    Report(host, o.quiet);
    // When both the frame files and the final picture failed, the frame files' error is the one
    // told.
    if (!frame_error.empty()) return kSay.Failed(frame_error);
    if (!written) return kSay.Failed(written.message());
    if (!o.quiet && !o.frames_to.empty())
        std::printf("wrote %d frames to %s\n", frame_files.written(), host::Printable(o.frames_to).c_str());
    if (!o.quiet) std::printf("wrote %s, %d x %d pixels\n", host::Printable(o.output).c_str(), width, height);
    // A stopped or unloaded gauge fails the run only here, after the picture is written and
    // everything is told.
    return host.stopped().empty() && !not_loaded ? 0 : host::kRunFailed;
}

int Describe(const Options& o) {
    // Describing loads the module too, so in a batch it needs the same check as a panel run.
    std::string error = FreshModules().Check(o.input);
    if (!error.empty()) return kSay.Failed(error);
    // Starts as a failure merely to have a value: the real one is assigned inside the block below
    // but is needed after it.
    host::Result<host::ModuleDescription> description = host::Failure("");
    {
        // The JSON is all the output: what the gauge prints while it runs is dropped.
        OutputToFile gauge_output;
        if (o.json) gauge_output.Open("NUL", &error);
        // Reading only the records runs no module code, so it takes no hang limit.
        description = o.records_only ? host::ReadRecordsOnly(o.input) : host::DescribeModule(o.input, o.hang_seconds);
    }
    if (!description) return kSay.Failed(description.message());
    // Stands outside the block because gauge_output must have given stdout back by now; inside it,
    // the JSON would be dropped along with the gauge's output.
    std::fputs((o.json ? host::DescriptionJson(*description) : host::DescriptionText(*description)).c_str(), stdout);
    // A gauge that stopped still gets its description printed; only the status tells of the
    // failure.
    return description->stopped.empty() ? 0 : host::kRunFailed;
}

// One run as its options ask, printing where they say.
int Make(const Options& o) {
    // Stays open until the run below has returned, so all it prints lands in the file. Each run of
    // a batch has its own, so one line's --print-to does not carry over to the next.
    OutputToFile printed;
    std::string error;
    if (!o.print_to.empty() && !printed.Open(o.print_to, &error)) return kSay.Failed(error);
    return o.describe ? Describe(o) : Run(o);
}

// A batch line's run, or nothing once what is wrong with the line is said.
BatchRun ReadBatchLine(const std::vector<std::string>& arguments) {
    // Looked for before ParseOptions, so that the line is answered as a mistake and not as a
    // request for the usage text.
    for (const std::string& a : arguments)
        if (a == "-h" || a == "--help") {
            kSay.BadCommandLine(a + " asks for the usage: a batch line is a run");
            return nullptr;
        }
    // The tool's name fills the first place, as on a real command line; without it the first word
    // of the line would be taken for the name.
    std::vector<const char*> argv{kTool};
    // The pointers lead into the strings of arguments, which stay unchanged until parsing is done.
    // Options keeps strings of its own, so nothing points there afterwards.
    for (const std::string& a : arguments) argv.push_back(a.c_str());
    // Shared with the function returned below, which may run long after this call has ended.
    auto options = std::make_shared<Options>();
    // The status itself is dropped: the message has been said, and the empty function tells the
    // batch that this line has no run.
    if (ParseOptions(int(argv.size()), argv.data(), options.get())) return nullptr;
    // Needed because ParseOptions accepts a line such as "--batch other.txt": with the tool's name
    // it counts 3 arguments, just as on the real command line.
    if (!options->batch.empty()) {
        kSay.BadCommandLine("--batch: a batch line cannot run another batch");
        return nullptr;
    }
    return [options] { return Make(*options); };
}

}  // namespace

int main() {
    // Told in the order it happened, also when both outputs go to one file.
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    host::PrintInUtf8();
    host::Utf8Arguments arguments;
    host::OwnConsole console;
    Options options;
    // Also ends the program for a request that is no error, with whatever status the reader gave.
    if (std::optional<int> status = ParseOptions(arguments.argc(), arguments.argv(), &options)) return *status;
    // A file dropped on the tool: its picture goes beside it, not into
    // whatever folder Explorer started the tool in.
    if (console.started_from_explorer() && options.output == "panel.png" && !options.describe)
        options.output = host::BesideInput(options.input, ".png");
    // RunBatch gets the reader as a function and turns each line into a run through it, so a batch
    // line is parsed and made by the same code as a command line.
    if (!options.batch.empty()) return RunBatch(options.batch, ReadBatchLine, kTool);
    return Make(options);
}
