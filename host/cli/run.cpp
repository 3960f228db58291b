#include "run.h"

#include <algorithm>
#include <cstdio>

#include "frame_files.h"
#include "nearest_names.h"
#include "fresh_modules.h"
#include "output_to_file.h"
#include "png_file.h"
#include "record_reader.h"
#include "report.h"
#include "standard_run.h"
#include "child_process.h"
#include "executable_folder.h"
#include "text_utilities.h"

namespace {

// A single value from the command line replaces the layout's unless it tests false, while
// variables and clicks are added at the end. CheckLayoutClicks relies on the command line's clicks
// being the last ones.
host::PanelLayout WithOverrides(host::PanelLayout layout, const host::PanelLayout& overrides) {
    if (overrides.frames) layout.frames = overrides.frames;
    if (overrides.bus) layout.bus = overrides.bus;
    if (overrides.background) layout.background = overrides.background;
    layout.variables.insert(layout.variables.end(), overrides.variables.begin(), overrides.variables.end());
    layout.clicks.insert(layout.clicks.end(), overrides.clicks.begin(), overrides.clicks.end());
    return layout;
}

}  // namespace

PanelRun::PanelRun(const Options& options, host::PanelLayout layout)
    : options_(options),
      panel_(WithOverrides(std::move(layout), options.overrides), options.hang_seconds,
             options.in_process ? host::Isolation::kInProcess : host::Isolation::kRunners) {}

bool PanelRun::PlaceGauges() {
    FreshModules fresh;
    auto place = [&](const std::string& file, const host::GaugePlacement& g) -> host::Status {
        // A runner loads every module afresh; this process keeps what a run stopped.
        if (options_.in_process)
            if (host::Status checked = fresh.Check(file); !checked) return checked;
        return panel_.panel().Place(file, g.x, g.y, g.width, g.height);
    };
    bool found = true, placed_any = false;
    for (const host::GaugeOutcome& outcome : panel_.PlaceGauges(options_.module_folder, place)) {
        // A message that ends asking "did you mean" has its answer; the others get the usual ways out.
        if (outcome.state == host::GaugeOutcome::kNotFound)
            kSay.Failed(outcome.message.back() == '?' ? outcome.message
                                                      : outcome.message + "; build it first, or give --modules FOLDER");
        else if (outcome.state == host::GaugeOutcome::kNotLoaded)
            kSay.Failed(outcome.message);
        found = found && outcome.state != host::GaugeOutcome::kNotFound;
        // A gauge stopped at its start is drawn crossed out and told of with the others that stop.
        placed_any =
            placed_any || outcome.state == host::GaugeOutcome::kPlaced || outcome.state == host::GaugeOutcome::kStopped;
    }
    return found && placed_any;
}

std::string PanelRun::UnknownGauge(const std::vector<host::ClickRequest>& clicks) {
    // A click without a gauge name is passed over, so an empty result means every name given was
    // found.
    for (const host::ClickRequest& c : clicks)
        if (!c.gauge.empty() && !panel_.panel().FindGauge(c.gauge)) return c.gauge;
    return {};
}

std::string PanelRun::OnThePanel(const std::string& unknown) {
    std::vector<std::string> names;
    for (size_t i = 0; i < panel_.panel().size(); ++i) {
        std::string name = panel_.panel().gauge(i).module().name();
        // Gauges can share a module name, which is then listed once, while the number at the end
        // still counts gauges: two of A and one of B give "it holds A, B" and "1 to 3".
        if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
    }
    if (names.empty()) return {};
    std::string out;
    std::vector<std::string> nearest = host::NearestNames(unknown, names);
    if (!nearest.empty()) out += "; did you mean '" + nearest.front() + "'?";
    out += " (it holds ";
    for (size_t i = 0; i < names.size(); ++i) out += (i ? ", " : "") + names[i];
    return out + "; or name a gauge by its number, 1 to " + std::to_string(panel_.panel().size()) + ")";
}

host::Status PanelRun::CheckLayoutClicks() {
    const std::vector<host::ClickRequest>& all = panel_.layout().clicks;
    // The constructor put the command line's clicks last, so leaving out that many from the end
    // gives the layout's own. Of 5 clicks with 2 from the command line, the first 3 are checked
    // here.
    std::vector<host::ClickRequest> own(all.begin(), all.end() - options_.overrides.clicks.size());
    std::string unknown = UnknownGauge(own);
    if (unknown.empty()) return {};
    return host::Failure(panel_.layout().path + ": a click names gauge '" + unknown + "', which is not on the panel" +
                         OnThePanel(unknown));
}

host::Status PanelRun::CheckCommandLineClicks() {
    // These are checked apart from the layout's clicks so that the message can point to -c and not
    // to the layout file.
    std::string unknown = UnknownGauge(options_.overrides.clicks);
    if (unknown.empty()) return {};
    return host::Failure("-c: gauge '" + unknown + "' is not on the panel" + OnThePanel(unknown));
}

host::Status PanelRun::SetUp() {
    // A picture outside its limits ends the set-up before any value is set.
    if (host::Status fits = panel_.CheckSize(); !fits) return fits;
    panel_.SetValues();
    return {};
}

void PanelRun::Draw() {
    panel_.Draw(canvas_);
    // Drawn after the panel, so that the areas lie on top of the gauges.
    if (options_.areas) panel_.panel().DrawAreaOverlay(canvas_);
}

host::Status PanelRun::OpenFrameFiles() {
    if (options_.frames_to.empty()) return {};
    int frames = host::LayoutRunFrames(panel_.layout());
    // Many files bring only a warning; the run still writes them.
    if (frames > kManyFrameFiles)
        kSay.Warning("--frames-to: " + std::to_string(frames) + " frames make as many PNG files in " +
                     options_.frames_to + "; -f sets how many");
    if (host::Status opened = frame_files_.Open(options_.frames_to, frames); !opened) return opened;
    // The hook holds this object and is called during the run; RunFrames takes it off again once
    // the frames are done.
    panel_.panel().after_frame = [this] {
        Draw();
        // After the first failure no more frames are written, and that first Error is kept for Run
        // to return. The frames themselves still run to the end.
        if (frames_written_) frames_written_ = frame_files_.Write(canvas_);
        std::string progress = frame_files_.Progress();
        if (!options_.quiet && !progress.empty())
            std::fprintf(stderr, "%s: %s\n", kTool, host::Printable(progress).c_str());
    };
    return {};
}

// Start, one frame, each click followed by a frame, then the frames asked for.
void PanelRun::RunFrames() {
    bool quiet = options_.quiet;
    panel_.Start([quiet](const host::ClickRequest& c) {
        if (!quiet)
            std::printf("click at %s%d,%d reached no mouse area\n", c.gauge.empty() ? "" : (c.gauge + ":").c_str(), c.x,
                        c.y);
    });
    panel_.RunFrames();
    panel_.panel().after_frame = nullptr;
}

host::Status PanelRun::Run() {
    for (const std::string& warning : panel_.PlacementWarnings()) kSay.Warning(warning);
    if (host::Status opened = OpenFrameFiles(); !opened) return opened;
    RunFrames();
    for (const std::string& warning : panel_.VariableWarnings()) kSay.Warning(warning);
    Draw();
    host::Status written = host::WritePng(canvas_, options_.output);
    auto [width, height] = panel_.PictureSize();
    // Unloaded before the report, which tells what went wrong in an unloading too.
    panel_.panel().Unload();
    ReportGaugeOutput(panel_.host(), options_.quiet);
    if (options_.values) ReportValues(panel_.host());
    if (!frames_written_) return frames_written_;
    if (!written) return written;
    if (!options_.quiet && !options_.frames_to.empty())
        std::printf("wrote %d frames to %s\n", frame_files_.written(), host::Printable(options_.frames_to).c_str());
    if (!options_.quiet)
        std::printf("wrote %s, %d x %d pixels\n", host::Printable(options_.output).c_str(), width, height);
    return {};
}

bool PanelRun::succeeded() const {
    // A module that was not found needs no test here, since PlaceGauges has already returned false
    // for it.
    for (const host::GaugeOutcome& outcome : panel_.outcomes())
        if (outcome.state == host::GaugeOutcome::kNotLoaded) return false;
    return panel_.host().stopped().empty();
}

namespace {

// The margin a describing runner has over the hang limit to tell a hang of
// the gauge's itself, as it goes on describing; only a runner stuck for
// longer is ended.
constexpr double kDescribingMarginSeconds = 3;

// The description made by panelhost itself in a runner of its own, the
// module's code run there, printing straight to this one's output. Should
// the module end the runner or hang it beyond the guard's reach, what its
// records say is told instead, with how its runner ended.
host::Result<Described> DescribeApart(const Options& options, const std::string& path) {
    std::vector<std::string> arguments{path, "--describe", "--in-process", "--hang-limit",
                                       std::to_string(options.hang_seconds)};
    if (options.json) arguments.push_back("--json");
    if (options.quiet) arguments.push_back("-q");
    host::Result<int> status = 0;
    for (int start = 1; start <= host::kChildStartsTried; ++start) {
        host::Result<std::unique_ptr<host::ChildProcess>> runner =
            host::ChildProcess::Start(host::ExecutableFolder() + "\\panelhost.exe", arguments);
        if (!runner) return std::move(runner).error();
        (*runner)->set_hang_seconds(options.hang_seconds, kDescribingMarginSeconds);
        status = (*runner)->WaitForFinish();
        if (status) return Described{std::nullopt, *status != 0};
        if ((*runner)->took_board()) break;
    }
    host::Result<host::ModuleDescription> records = host::ReadRecordsOnly(path);
    if (!records) return std::move(records).error();
    records->records_only = false;
    records->stopped.push_back(host::StoppedReport(path, records->gauge_name, status.message()));
    return Described{std::move(*records), true};
}

}  // namespace

host::Result<Described> DescribeInput(const Options& options) {
    // Sought as a run seeks a module named on the command line, and named the same way when missing.
    host::Result<std::string> path = host::Panel::FindModule(options.input, "", options.module_folder);
    if (!path) return std::move(path).error();
    if (!options.in_process && !options.records_only) return DescribeApart(options, *path);
    if (host::Status fresh = FreshModules().Check(*path); !fresh) return std::move(fresh).error();
    // The JSON is all the output: what the gauge prints while it runs is dropped.
    OutputToFile gauge_output;
    if (options.json) (void)gauge_output.Open("NUL");
    host::Result<host::ModuleDescription> description =
        options.records_only ? host::ReadRecordsOnly(*path) : host::DescribeModule(*path, options.hang_seconds);
    if (!description) return std::move(description).error();
    bool stopped = !description->stopped.empty();
    return Described{std::move(*description), stopped};
}
