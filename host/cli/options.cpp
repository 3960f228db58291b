/*
 * Turns the words of a command line into one Options, or into an error that says what is wrong
 * with them. A table pairs each option's names with a handler that parses the value and writes it
 * through a pointer into that Options. Once the words are read, the combination is judged as a
 * whole, since a handler sees one value at a time and options may come in either order. Help and
 * batch requests leave before that judgement, and the default module folder is filled in last.
 */
#include "options.h"

#include <functional>
#include <vector>

#include "command_line.h"
#include "executable_folder.h"
#include "file_system.h"
#include "layout_setup.h"
#include "path_names.h"

// Written by hand beside the table in OptionTable, with nothing tying the two together: an option
// added, renamed or dropped there has to be changed here too. The defaults named in the text, such
// as 2 frames or 5 seconds, are words as well and set nothing.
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
    "      --describe             print the module's controls in words (each area's\n"
    "                             number, box and what a click does), what its records\n"
    "                             say and what a short run of it observes (tokens, what\n"
    "                             each area's click sends, a gauge stopped); --json\n"
    "                             prints it as JSON.\n"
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
    "  -q, --quiet                print only warnings, errors and faults (and what\n"
    "                             --values asks for)\n"
    "      --values               after the run, print every variable the gauges read\n"
    "                             with its value in words (COM active 118.30 MHz,\n"
    "                             transponder code 7700), and the key events sent, each\n"
    "                             with its meaning and how often it came\n"
    "      --batch FILE           make the runs FILE lists in this one process, each with\n"
    "                             its gauges loaded afresh: a run a line, its input and\n"
    "                             options as on a command line, quoted as a shell quotes\n"
    "                             them; lines starting with # are left out. Ends with the\n"
    "                             highest status of its runs\n"
    "      --in-process           run the gauges in panelhost's own process, under the\n"
    "                             guard, instead of each module file in a runner\n"
    "                             (gaugerunner.exe) of its own: for a debugger that\n"
    "                             follows a gauge into its code. A gauge can then take\n"
    "                             panelhost down: by ending the process in a way the host\n"
    "                             does not see, by a fault in a thread of its own, by a\n"
    "                             hang while it holds a lock the host needs, or by\n"
    "                             damaging the heap\n"
    "  -h, --help                 this text\n"
    "\n"
    "A gauge that faults, hangs or ends its runner is stopped: it gets no further\n"
    "calls, its place is drawn crossed out, and panelhost says why and ends with\n"
    "status 1. So does a gauge whose unloading fails or leaves its threads behind.\n"
    "\n"
    "A layout file has the sections [panel] (frames, bus, background, size),\n"
    "[gauges] ('module file, x, y[, width, height]' per gauge), [variables]\n"
    "('TOKEN = VALUE') and [clicks] ('[GAUGE:] X, Y[, KIND]'). Order of a run:\n"
    "start, one frame, each click followed by one frame, then the frames asked for.\n";

namespace {

using host::Failure;
using host::Status;
using Take = std::function<Status(const std::string&)>;

// A folder, or a path written as one, with a slash at its end.
bool NamesFolder(const std::string& path) {
    // The slash counts even when no such folder exists yet, so "shots/" is taken for a folder
    // before anything is on the disk. The test for empty comes first because back() on an empty
    // string is undefined.
    return (!path.empty() && (path.back() == '/' || path.back() == '\\')) || host::IsFolder(path);
}

Status TakeOutput(const std::string& path, std::string* output) {
    *output = path;
    // Tested before the extension, for two reasons: "shots/" gets the message about folders
    // instead of one about .png, and an existing folder called "shots.png" is caught, which the
    // extension test would let through. The suggestion adds a slash only where the path lacks one,
    // so both "shots" and "shots/" lead to "shots/" and the default name.
    if (NamesFolder(path))
        return Failure("'" + path + "' is a folder; -o takes the file to write, such as " +
                       (path.back() == '/' || path.back() == '\\' ? path : path + "/") + kDefaultOutput);
    if (!host::HasExtension(path, ".png"))
        return Failure("'" + path + "' does not end in .png: panelhost writes PNG files only");
    return {};
}

Status TakeTextFile(const std::string& path, std::string* into) {
    *into = path;
    // Unlike the picture's path, this one may have any extension or none.
    if (NamesFolder(path)) return Failure("'" + path + "' is a folder; --print-to takes the file to write");
    return {};
}

// An option a layout file can give too, parsed the layout's way.
template <typename T>
Take Into(std::optional<T>* into, host::Result<T> (*parse)(const std::string&)) {
    // The pointer is copied into the handler, so its target must outlive the table. The optional
    // stays unset until the option is given, which is how Contradiction tells an option left out
    // from one given with its default value. Given twice, the later value replaces the earlier.
    return [into, parse](const std::string& text) -> Status {
        host::Result<T> value = parse(text);
        // The parser's own message goes on unchanged, and the target keeps what it held.
        if (!value) return std::move(value).error();
        *into = std::move(*value);
        return {};
    };
}

// One more of a repeatable option, parsed the layout's way.
template <typename T>
Take Onto(std::vector<T>* list, host::Result<T> (*parse)(const std::string&)) {
    // Values are appended in the order they are read, so "-c 10,20 -c 30,40" gives two clicks in
    // that order. A value that does not parse adds nothing to the list.
    return [list, parse](const std::string& text) -> Status {
        host::Result<T> value = parse(text);
        if (!value) return std::move(value).error();
        list->push_back(std::move(*value));
        return {};
    };
}

// Each handler keeps a pointer into *o, so the Options must stay where it is, neither moved nor
// destroyed, for as long as the table is used.
host::CommandLine OptionTable(Options* o) {
    // Just a shorter name for a part of *o: the addresses taken through it below point into *o and
    // remain good after this function returns.
    host::PanelLayout& layout = o->overrides;
    return {
        {
            {{"-o", "--output"}, "FILE", [o](const std::string& v) { return TakeOutput(v, &o->output); }},
            {{"-f", "--frames"}, "N", Into(&layout.frames, host::ParseCount)},
            {{"-s", "--set"}, "TOKEN=VALUE", Onto(&layout.variables, host::ParseVariableSetting)},
            {{"-c", "--click"}, "[GAUGE:]X,Y[,KIND]", Onto(&layout.clicks, host::ParseClick)},
            {{"--size"}, "WxH", Into(&o->size, host::ParseSize)},
            {{"--bus"}, "on|off", Into(&layout.bus, host::ParseSwitch)},
            {{"--background"}, "RRGGBB|transparent", Into(&layout.background, host::ParseBackground)},
            {{"--hang-limit"},
             "SECONDS",
             [o](const std::string& v) -> Status {
                 // Stored only after it parses, so a bad value leaves the limit as it was.
                 host::Result<double> seconds = host::ParseSeconds(v);
                 if (!seconds) return std::move(seconds).error();
                 o->hang_seconds = *seconds;
                 return {};
             }},
            host::Text({"--frames-to"}, "FOLDER", &o->frames_to),
            {{"--print-to"}, "FILE", [o](const std::string& v) { return TakeTextFile(v, &o->print_to); }},
            host::Text({"--batch"}, "FILE", &o->batch),
            host::Text({"--modules"}, "FOLDER", &o->module_folder),
            host::Switch({"-q", "--quiet"}, &o->quiet),
            host::Switch({"--values"}, &o->values),
            host::Switch({"--areas"}, &o->areas),
            host::Switch({"--describe"}, &o->describe),
            host::Switch({"--json"}, &o->json),
            host::Switch({"--records-only"}, &o->records_only),
            host::Switch({"--in-process"}, &o->in_process),
        },
        [o](const std::string& argument) -> Status {
            // The earlier input is copied before it is overwritten, so that the message can name
            // both: "a.gau b.gau" reports 'a.gau' and 'b.gau'. An empty first argument counts as
            // no input, and the next one simply takes its place.
            std::string first = o->input;
            o->input = argument;
            if (!first.empty())
                return Failure("one module or layout file at a time; '" + first + "' and '" + argument + "' given");
            return {};
        },
    };
}

// What the options ask for together: whether it can be done.
Status Contradiction(const Options& o) {
    // Comes first because the tests further down judge the kind of file by its name, which needs a
    // name. The first contradiction found is the one reported.
    if (o.input.empty()) return Failure("no module or layout file given");
    if (o.json && !o.describe) return Failure("--json goes with --describe");
    if (o.records_only && !o.describe) return Failure("--records-only goes with --describe");
    // The optionals tell whether an option was given at all, while the output can only be compared
    // with its default. So "-f 2" is refused here although 2 is the default, but -o with the
    // default name passes. A new option that affects drawing has to be added to this condition, or
    // --describe will accept it without a word.
    if (o.describe &&
        (o.areas || o.values || !o.frames_to.empty() || o.size || o.output != kDefaultOutput || o.overrides.frames ||
         o.overrides.bus || o.overrides.background || !o.overrides.variables.empty() || !o.overrides.clicks.empty()))
        return Failure(
            "--describe runs the module its own standard way; it takes only --json, --records-only, -q, "
            "--hang-limit, --in-process and --print-to");
    if (o.describe && !host::LooksLikeModule(o.input)) return Failure("--describe takes a module file, not a layout");
    // The size is kept outside the layout overrides because it belongs to a lone module. For a
    // layout it is refused here instead of being dropped silently.
    if (o.size && !host::LooksLikeModule(o.input))
        return Failure("--size places a single module; a layout gives each gauge its size");
    return {};
}

}  // namespace

host::Result<Options> ReadOptions(int argc, const char* const* argv) {
    Options o;
    // The table is a temporary that is gone at the end of this statement, so no handler still
    // points at the local Options when it is returned.
    host::Result<host::Asked> asked = host::ReadCommandLine(OptionTable(&o), argc, argv);
    if (!asked) return std::move(asked).error();
    // A fresh Options goes back, without whatever was read before the help option. Leaving here
    // also skips the contradictions, so asking for help needs no input file.
    if (*asked == host::Asked::kUsage) return Options{.usage = true};
    // Has to come before Contradiction, which would refuse a batch for having no input. The module
    // folder stays empty on this path; each line of the batch is read by its own call and gets its
    // own folder.
    if (!o.batch.empty()) {
        // The program's name, --batch and the file make three words. Counting words instead of
        // looking at what they set refuses any addition, even one that repeats a default: "--batch
        // runs.txt -q" makes four.
        if (argc == 3) return o;
        return Failure("--batch takes no other option nor input: each line of the file gives its run's own");
    }
    if (Status contradiction = Contradiction(o); !contradiction) return std::move(contradiction).error();
    // Based on the program's own folder, so the default does not depend on the folder panelhost is
    // started from. An empty value given to --modules ends up here too.
    if (o.module_folder.empty()) o.module_folder = host::ExecutableFolder() + "\\modules";
    return o;
}
