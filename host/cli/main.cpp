// panelhost: draws a gauge module, or a panel of them, to a PNG after running
// it for some frames with the given variables and clicks, and prints the key
// events and sounds the gauges produced.
#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "batch.h"
#include "child_link.h"
#include "options.h"
#include "output_to_file.h"
#include "own_console.h"
#include "report.h"
#include "run.h"
#include "wide_text.h"

namespace {

constexpr int kRunFailed = 1;       // the run could not do its job
constexpr int kBadCommandLine = 2;  // the command line asks for what cannot be done

int Failed(const std::string& why) {
    kSay.Failed(why);
    return kRunFailed;
}

int BadCommandLine(const std::string& why) {
    kSay.BadCommandLine(why);
    return kBadCommandLine;
}

int Draw(const Options& o) {
    host::Result<host::PanelLayout> layout = host::LayoutOfInput(o.input, o.size);
    if (!layout) return Failed(layout.message());
    PanelRun run(o, std::move(*layout));
    if (!run.PlaceGauges()) return kRunFailed;
    if (host::Status clicks = run.CheckLayoutClicks(); !clicks) return Failed(clicks.message());
    if (host::Status clicks = run.CheckCommandLineClicks(); !clicks) return BadCommandLine(clicks.message());
    if (host::Status set_up = run.SetUp(); !set_up) return Failed(set_up.message());
    if (host::Status ran = run.Run(); !ran) return Failed(ran.message());
    return run.succeeded() ? 0 : kRunFailed;
}

int Describe(const Options& o) {
    host::Result<Described> described = DescribeInput(o);
    if (!described) return Failed(described.message());
    if (described->description) PrintDescription(*described->description, o.json);
    return described->stopped ? kRunFailed : 0;
}

// One run as its options ask, printing where they say.
int Make(const Options& o) {
    OutputToFile printed;
    if (!o.print_to.empty())
        if (host::Status opened = printed.Open(o.print_to); !opened) return Failed(opened.message());
    return o.describe ? Describe(o) : Draw(o);
}

// A batch line's run, or nothing once what is wrong with the line is said.
BatchRun ReadBatchLine(const std::vector<std::string>& arguments) {
    for (const std::string& a : arguments)
        if (a == "-h" || a == "--help") {
            kSay.BadCommandLine(a + " asks for the usage: a batch line is a run");
            return nullptr;
        }
    std::vector<const char*> argv{kTool};
    for (const std::string& a : arguments) argv.push_back(a.c_str());
    host::Result<Options> options = ReadOptions(int(argv.size()), argv.data());
    if (!options) {
        kSay.BadCommandLine(options.message());
        return nullptr;
    }
    if (!options->batch.empty()) {
        kSay.BadCommandLine("--batch: a batch line cannot run another batch");
        return nullptr;
    }
    return [o = std::make_shared<Options>(std::move(*options))] { return Make(*o); };
}

// Reads every line first: when one is wrong, nothing runs. Then makes the
// runs in order, naming each that does not succeed with its line and status,
// and ends with the highest status of the runs.
int RunBatch(const std::string& path) {
    host::Result<std::vector<BatchEntry>> entries = ReadBatch(path, ReadBatchLine, kTool);
    if (!entries) return Failed(entries.message());
    if (std::any_of(entries->begin(), entries->end(), [](const BatchEntry& e) { return !e.run; }))
        return kBadCommandLine;
    int worst = 0;
    for (const BatchEntry& entry : *entries) {
        int status = entry.run();
        if (status != 0) kSay.Failed(entry.place + "the run ended with status " + std::to_string(status));
        worst = std::max(worst, status);
    }
    return worst;
}

}  // namespace

int main() {
    // Told in the order it happened, also when both outputs go to one file.
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    host::PrintInUtf8();
    host::Utf8Arguments utf8;
    // Started by panelhost itself to describe a module apart from it: the
    // board it was given is taken up first.
    std::vector<std::string> words(utf8.argv(), utf8.argv() + utf8.argc());
    host::Result<host::ChildLink*> link = host::ChildLink::Join(words);
    if (!link) return BadCommandLine(link.message());
    if (*link) (*link)->WatchEveryGuard();
    std::vector<const char*> argv;
    for (const std::string& w : words) argv.push_back(w.c_str());
    host::OwnConsole console;
    host::Result<Options> options = ReadOptions(int(argv.size()), argv.data());
    if (!options) return BadCommandLine(options.message());
    if (options->usage) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    // A file dropped on the tool: its picture goes beside it, not into
    // whatever folder Explorer started the tool in.
    if (console.started_from_explorer() && options->output == kDefaultOutput && !options->describe)
        options->output = host::BesideInput(options->input, ".png");
    if (!options->batch.empty()) return RunBatch(options->batch);
    int status = Make(*options);
    if (*link) (*link)->Finish(status);
    return status;
}
