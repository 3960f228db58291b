// benchmark: what the gauges of a panel cost the host. For each module, one
// frame of its update through the host (callbacks and services, no drawing),
// and how much of it is the module's own code; the whole panel's frame
// through the guard beside the same frame without it; an empty host frame; the system routines the radios format their
// texts with; drawing the whole panel at 1:1; and each module file split into bitmap data and the rest.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "command_line.h"
#include "cycle_timer.h"
#include "element_kinds.h"
#include "elements.h"
#include "executable_folder.h"
#include "gauge_placement.h"
#include "layout_setup.h"
#include "module_size.h"
#include "panel.h"
#include "whole_number.h"
#include "wide_text.h"

namespace {

using bench::CycleTimer;
using bench::Spread;

// The goals the modules and the host are held to on a desktop machine.
constexpr double kGuardedFrameGoalRatio = 2.0;
constexpr double kPanelDrawGoalFramesPerSecond = 500.0;
constexpr uint64_t kRestGoalBytes = 24 * 1024;

const char kUsage[] =
    "usage: benchmark [LAYOUT.ini] [--frames N] [--draws N] [--update-only GAUGE|panel]\n"
    "Measures the panel of the layout (default: panels/in_flight.ini) in one\n"
    "process: N update frames per measurement (default 20000) and N draws of\n"
    "the whole panel (default 500), each N at least 10. Run from the build\n"
    "folder under Wine.\n"
    "--update-only runs N update frames of one gauge (module name) or of the\n"
    "whole panel after setting it up, and nothing else: run it under an\n"
    "instruction counter at two frame counts, and the difference over the\n"
    "difference in frames is the instructions of one frame.\n";

const host::ToolMessages kSay("benchmark");

struct Options {
    std::string layout = PANELS_DIR "/in_flight.ini";
    int frames = 20000;
    int draws = 500;
    std::string update_only;  // a module name, "panel", or "" for the whole report
    bool layout_given = false;
};

// Fewer samples than this give no median worth the name.
constexpr long kFewestSamples = 10;

std::function<bool(const std::string&, std::string*)> Count(const char* what, int* count) {
    return [what, count](const std::string& text, std::string* why) {
        long n;
        if (!host::ParseBoundedWhole(text, what, kFewestSamples, 100000000, "", &n, why)) return false;
        *count = int(n);
        return true;
    };
}

host::CommandLine OptionTable(Options* o) {
    return {
        kUsage,
        {
            {{"--frames"}, "N", Count("frame count", &o->frames)},
            {{"--draws"}, "N", Count("draw count", &o->draws)},
            host::Text({"--update-only"}, "GAUGE|panel", &o->update_only),
        },
        [o](const std::string& argument, std::string* why) {
            if (o->layout_given) *why = "one layout at a time; '" + o->layout + "' and '" + argument + "' given";
            o->layout = argument;
            o->layout_given = true;
            return why->empty();
        },
    };
}

// The panel as panelhost runs it: placed, its variables set, started, one
// frame, each click followed by a frame, then the layout's frames. nullopt
// when it runs, else the status to end with; *module_files gets the file of
// every gauge that loaded.
std::optional<int> BuildPanel(host::Panel& panel, const host::PanelLayout& layout,
                              std::vector<std::string>* module_files) {
    bool placed = true;
    for (const host::GaugeOutcome& outcome :
         host::PlaceLayoutGauges(panel, layout, host::ExecutableFolder() + "\\modules")) {
        if (outcome.result == host::GaugeOutcome::kNotFound || outcome.result == host::GaugeOutcome::kNotLoaded) {
            kSay.Failed(outcome.message);
            placed = false;
        } else {
            module_files->push_back(outcome.module_file);
        }
    }
    if (!placed) return host::kRunFailed;
    std::string error = host::PanelSizeFault(panel, layout);
    if (!error.empty()) return kSay.Failed(error);
    host::ApplyLayoutValues(panel, layout);
    host::StartWithLayoutClicks(panel, layout);
    for (int i = 0; i < layout.frames.value_or(host::kDefaultLayoutFrames); ++i) panel.Frame();
    return std::nullopt;
}

// Times `work` n times, after a tenth as many untimed runs; `between` runs
// untimed before each, to move the simulation on as a frame would.
std::vector<uint64_t> Sample(int n, const std::function<void()>& work, const std::function<void()>& between = {}) {
    std::vector<uint64_t> cycles;
    cycles.reserve(n);
    for (int i = -n / 10; i < n; ++i) {
        if (between) between();
        uint64_t start = CycleTimer::Now();
        work();
        uint64_t end = CycleTimer::Now();
        if (i >= 0) cycles.push_back(end - start);
    }
    return cycles;
}

// A stretch of work to time, and what runs untimed before it.
struct Timed {
    std::string what;
    std::function<void()> work;
    std::function<void()> before;
};

// Times every piece n times, interleaved, so that all of them meet the same
// conditions of the machine and their figures can be compared.
std::vector<Spread> SampleTogether(int n, const std::vector<Timed>& pieces, const CycleTimer& timer, double overhead) {
    std::vector<std::vector<uint64_t>> cycles(pieces.size());
    for (int i = -n / 10; i < n; ++i) {
        for (size_t p = 0; p < pieces.size(); ++p) {
            if (pieces[p].before) pieces[p].before();
            uint64_t start = CycleTimer::Now();
            pieces[p].work();
            uint64_t end = CycleTimer::Now();
            if (i >= 0) cycles[p].push_back(end - start);
        }
    }
    std::vector<Spread> spreads;
    for (auto& c : cycles) spreads.push_back(SpreadOf(std::move(c), timer, overhead));
    return spreads;
}

// One gauge's frame through the host, and the module's own code in it: its
// gauge callback's work and every element callback, each called directly on
// its installed records as the host calls it. The gauge callback's lookups
// are host services and count with the module here.
struct GaugeCost {
    Spread frame;
    double own = 0;  // the sum of the parts' medians
    std::vector<std::pair<std::string, double>> parts;
};

GaugeCost MeasureGauge(host::PlacedGauge& gauge, const std::function<void()>& step, const CycleTimer& timer,
                       double overhead, int n) {
    std::vector<Timed> pieces{{"frame", [&gauge] { gauge.Frame(); }, step}};
    host::GaugeModule& module = gauge.module();
    host::CallGuard& guard = gauge.host().guard();
    // The module's parts are called as the host calls them: guarded, on the
    // guard's thread, where the whole measurement runs.
    auto part = [&](const char* what, const ElementHeader* element, std::function<void()> call) {
        host::CallSite site{.kind = element ? host::CallSite::kElementCallback : host::CallSite::kGaugeCallback,
                            .number = 6,
                            .record = element,
                            .module = &module};
        pieces.push_back({what, [&guard, site, call] { guard.Call(site, call); }, {}});
    };
    if (module.generation() == 2) {
        GaugeHeader* header = module.header();
        part("service 6", nullptr, [header] { header->gauge_callback(nullptr, 6, nullptr); });
    }
    host::VariableStore* store = &gauge.host().variables();
    using ReadingCallback = double(__stdcall*)(void*);
    for (auto [element, state] : module.tree) {
        const host::ElementKindInfo* kind = host::ElementKindOf(element->element_kind);
        if (!kind) continue;
        auto* record = reinterpret_cast<uint8_t*>(element);
        for (const host::KindCallback& c : kind->callbacks) {
            auto callback = *reinterpret_cast<ReadingCallback*>(record + c.offset);
            if (!callback) continue;
            auto* handed =
                c.handed >= 0 ? reinterpret_cast<HostVariable*>(record + kind->variables[c.handed].offset) : nullptr;
            void* argument = handed ? static_cast<void*>(handed) : static_cast<void*>(element);
            part((std::string(kind->name) + " " + c.role).c_str(), element,
                 [callback, argument] { callback(argument); });
            // A callback may leave its reading in its variable: refill it first, as the host does.
            if (handed) pieces.back().before = [handed, store] { store->Fill(handed->token, &handed->value); };
        }
    }
    std::vector<Spread> spreads;
    host::Status measured = guard.Run([&] { spreads = SampleTogether(n, pieces, timer, overhead); });
    if (!measured) {
        module.Stop(measured.message());
        gauge.host().ReportStopped(module.path() + ": gauge stopped while measured: " + measured.message());
        return {};
    }
    GaugeCost cost{spreads[0]};
    for (size_t p = 1; p < pieces.size(); ++p) {
        cost.own += spreads[p].median;
        cost.parts.push_back({pieces[p].what, spreads[p].median});
    }
    return cost;
}

// The routines the modules call inside a frame: the system's, which the
// radios format and parse their texts with, and the host's lookup service.
void PrintRoutineCosts(host::Host& host, const CycleTimer& timer, double overhead, int n) {
    using Wsprintf = int(__cdecl*)(char*, const char*, ...);
    using Snprintf = int(__cdecl*)(char*, size_t, const char*, ...);
    using Atof = double(__cdecl*)(const char*);
    using Fmod = double(__cdecl*)(double, double);
    HMODULE user32 = LoadLibraryA("user32.dll"), msvcrt = LoadLibraryA("msvcrt.dll");
    auto wsprintf = reinterpret_cast<Wsprintf>(reinterpret_cast<void*>(GetProcAddress(user32, "wsprintfA")));
    auto snprintf = reinterpret_cast<Snprintf>(reinterpret_cast<void*>(GetProcAddress(msvcrt, "_snprintf")));
    auto atof = reinterpret_cast<Atof>(reinterpret_cast<void*>(GetProcAddress(msvcrt, "atof")));
    auto fmod = reinterpret_cast<Fmod>(reinterpret_cast<void*>(GetProcAddress(msvcrt, "fmod")));
    if (!wsprintf || !snprintf || !atof || !fmod) {
        std::printf("the system's formatting routines: not found\n");
        return;
    }
    char text[64];
    volatile double sink = 0;
    HostVariable supply{.token = 773};
    const struct {
        const char* what;
        std::function<void()> call;
    } routines[] = {
        {"wsprintfA \"1%d%d.%d%d\"", [&] { wsprintf(text, "1%d%d.%d%d", 1, 8, 3, 0); }},
        {"atof \"118.30\"", [&] { sink = atof("118.30"); }},
        {"_snprintf \"%5.2f\"", [&] { snprintf(text, sizeof text - 1, "%5.2f", 118.3); }},
        {"fmod", [&] { sink = fmod(4521.0, 1000.0); }},
        {"the host's LookupVariable", [&] { host.services()->lookup_variable(&supply); }},
    };
    std::printf("\nRoutines the modules call in a frame (median per call, us):\n");
    for (const auto& r : routines)
        std::printf("  %-28s %8.3f\n", r.what, SpreadOf(Sample(n, r.call), timer, overhead).median);
}

// Runs N update frames of one gauge, or of the whole panel, and nothing else.
int RunUpdatesOnly(host::Panel& panel, const Options& o) {
    host::PlacedGauge* only = o.update_only == "panel" ? nullptr : panel.FindGauge(o.update_only);
    if (!only && o.update_only != "panel")
        return kSay.BadCommandLine("--update-only: gauge '" + o.update_only + "' is not on the panel");
    for (int i = 0; i < o.frames; ++i) {
        if (!only) {
            panel.Frame();
            continue;
        }
        panel.simulation().Step();
        only->Frame();
    }
    return 0;
}

// The whole panel's frame through the guard, and the same work without it.
struct PanelUpdate {
    Spread guarded;
    Spread unguarded;
    double ratio() const { return unguarded.median > 0 ? guarded.median / unguarded.median : 0; }
};

// What a measurement needs: the timer, its own cost, and how many samples.
struct Measuring {
    const CycleTimer& timer;
    double overhead;  // of reading the timer, taken from every figure
    int n;

    Spread operator()(const std::function<void()>& work, const std::function<void()>& between) const {
        return SpreadOf(Sample(n, work, between), timer, overhead);
    }
};

// One line per gauge: its frame, and how much of it is its own code. A gauge
// that faults or hangs in a few frames run first, through the guard as
// everywhere, is stopped there and measured no further.
std::vector<GaugeCost> PrintGaugeCosts(host::Panel& panel, const Measuring& measure) {
    std::printf("\nOne frame of update, through the host, no drawing (us, net of the timer's %.3f):\n",
                measure.overhead);
    std::printf("  %-22s %8s %8s %12s %12s\n", "", "median", "p99", "module code", "host share");
    for (int i = 0; i < 3; ++i) panel.Frame();
    for (const std::string& stopped : panel.host().stopped()) std::printf("  stopped: %s\n", stopped.c_str());
    auto step = [&] { panel.simulation().Step(); };
    std::vector<GaugeCost> costs;
    for (size_t i = 0; i < panel.size(); ++i) {
        host::PlacedGauge& gauge = panel.gauge(i);
        const GaugeCost& c = costs.emplace_back(
            gauge.stopped() ? GaugeCost{} : MeasureGauge(gauge, step, measure.timer, measure.overhead, measure.n));
        if (gauge.stopped()) {
            std::printf("  %-22s stopped\n", gauge.module().name().c_str());
            continue;
        }
        std::printf("  %-22s %8.3f %8.3f %12.3f %12.3f\n", gauge.module().name().c_str(), c.frame.median, c.frame.p99,
                    c.own, c.frame.median - c.own);
    }
    return costs;
}

// The whole panel's frame as the host runs it, guarded, beside the same work
// unguarded, and what every frame pays whatever the gauges do.
PanelUpdate PrintPanelCosts(host::Panel& panel, const Measuring& measure) {
    host::Host& host = panel.host();
    auto step = [&] { panel.simulation().Step(); };
    auto whole_panel = [&] {
        for (size_t i = 0; i < panel.size(); ++i) panel.gauge(i).Frame();
    };
    auto frame = [&] { panel.Frame(); };
    PanelUpdate update;
    update.guarded = measure(frame, {});
    // The same frame already on the guard's thread: no hand-over.
    host.guard().Run([&] { update.unguarded = measure(frame, {}); });
    std::printf(
        "  %-22s %8.3f %8.3f   (the panel's frame as the host runs it: the simulation's step\n"
        "  %-22s %8s %8s    and every gauge's frame, handed to the guard's thread at once)\n",
        "whole panel, guarded", update.guarded.median, update.guarded.p99, "", "", "");
    std::printf("  %-22s %8.3f %8.3f   (the same frame run on the guard's thread: no hand-over)\n",
                "whole panel, unguarded", update.unguarded.median, update.unguarded.p99);
    Spread handoff = measure([&] { host.guard().Run([] {}); }, {});
    std::printf("  %-22s %8.3f %8.3f   (an empty call handed to the guard's thread and back)\n", "guard handoff",
                handoff.median, handoff.p99);
    Spread empty = measure(step, {});
    std::printf("  %-22s %8.3f %8.3f   (the simulation's step, no gauge)\n", "empty host frame", empty.median,
                empty.p99);
    host.record_calls = true;
    Spread logged;
    host.guard().Run([&] { logged = measure(whole_panel, [&] { step(), host.ClearLogs(); }); });
    host.record_calls = false;
    std::printf("  %-22s %8.3f %8.3f   (the host's call log on, as in tests)\n", "whole panel, logged", logged.median,
                logged.p99);
    return update;
}

void PrintPartCosts(host::Panel& panel, const std::vector<GaugeCost>& costs) {
    std::printf("\nThe module code above, by part (median per call, us; a service 6 includes its lookups):\n");
    for (size_t i = 0; i < panel.size(); ++i) {
        std::printf("  %s:", panel.gauge(i).module().name().c_str());
        for (const auto& [what, us] : costs[i].parts) std::printf(" %s %.3f;", what.c_str(), us);
        std::printf("\n");
    }
}

// Drawing the whole panel at 1:1 after each frame; returns the frames a second it comes to.
double PrintDrawingCost(host::Panel& panel, const host::PanelLayout& layout, const CycleTimer& timer, double overhead,
                        int draws) {
    auto [width, height] = host::LayoutPictureSize(panel, layout);
    host::Canvas canvas;
    uint32_t background = layout.background.value_or(host::kDefaultPanelBackground);
    Spread draw = SpreadOf(Sample(
                               draws,
                               [&] {
                                   canvas.Reset(width, height, background);
                                   panel.Draw(canvas);
                               },
                               [&] { panel.Frame(); }),
                           timer, overhead);
    double fps = 1e6 / draw.median;
    std::printf("\nDrawing the whole panel at 1:1, %d x %d pixels, after each frame (us):\n", width, height);
    std::printf("  median %.1f, p99 %.1f: %.0f frames per second\n", draw.median, draw.p99, fps);
    return fps;
}

// Each module file once, split into bitmap data and the rest; whether every
// one is within the goal for the rest.
bool PrintModuleSizes(const std::vector<std::string>& module_files) {
    std::printf("\nModule files (bytes):\n  %-22s %10s %10s %10s\n", "", "file", "bitmaps", "the rest");
    bool sizes_met = true;
    std::vector<std::string> measured;
    for (const std::string& path : module_files) {
        if (std::find(measured.begin(), measured.end(), path) != measured.end()) continue;
        measured.push_back(path);
        bench::ModuleSize size;
        if (!bench::MeasureModule(path, &size)) {
            std::printf("  %s: cannot be measured\n", path.c_str());
            sizes_met = false;
            continue;
        }
        std::string name = path.substr(path.find_last_of("/\\") + 1);
        std::printf("  %-22s %10llu %10llu %10llu\n", name.c_str(), (unsigned long long)size.file,
                    (unsigned long long)size.bitmaps, (unsigned long long)size.rest());
        sizes_met = sizes_met && size.rest() <= kRestGoalBytes;
    }
    return sizes_met;
}

// Where 32-bit programs cannot run natively, the set-up registers QEMU's
// user-mode emulator for them.
bool MayRunEmulated() {
    return GetFileAttributesA("Z:\\proc\\sys\\fs\\binfmt_misc\\qemu-i386") != INVALID_FILE_ATTRIBUTES;
}

const char* Verdict(bool met) { return met ? "met" : "MISSED"; }

void PrintGoals(const PanelUpdate& update, double fps, bool sizes_met) {
    std::printf("\nGoals:\n");
    std::printf("  whole panel's guarded frame at most %.0f times the unguarded (median): %.2f times:  %s\n",
                kGuardedFrameGoalRatio, update.ratio(), Verdict(update.ratio() <= kGuardedFrameGoalRatio));
    std::printf("  whole panel drawn at %.0f frames per second or more:  %s\n", kPanelDrawGoalFramesPerSecond,
                Verdict(fps >= kPanelDrawGoalFramesPerSecond));
    std::printf("  no module more than %llu KiB beyond its bitmap data:  %s\n",
                (unsigned long long)(kRestGoalBytes / 1024), Verdict(sizes_met));
}

void PrintReport(host::Panel& panel, const host::PanelLayout& layout, const std::vector<std::string>& module_files,
                 const Options& o) {
    CycleTimer timer;
    std::printf("Panel %s, %zu gauges; %d frames per measurement; %.0f cycles per microsecond\n", o.layout.c_str(),
                panel.size(), o.frames, timer.cycles_per_microsecond());
    // Every figure below is net of reading the timer.
    Measuring measure{timer, SpreadOf(Sample(o.frames, [] {}), timer).median, o.frames};
    std::vector<GaugeCost> costs = PrintGaugeCosts(panel, measure);
    PanelUpdate update = PrintPanelCosts(panel, measure);
    PrintPartCosts(panel, costs);
    PrintRoutineCosts(panel.host(), timer, measure.overhead, o.frames);
    double fps = PrintDrawingCost(panel, layout, timer, measure.overhead, o.draws);
    bool sizes_met = PrintModuleSizes(module_files);
    PrintGoals(update, fps, sizes_met);
    if (MayRunEmulated())
        std::printf(
            "\n32-bit programs may run under QEMU's user-mode emulator here: absolute figures mean\n"
            "nothing, compare only figures of one run. Even their ratios lean: emulated code runs\n"
            "several times slower while the system's waits and wake-ups do not, so a hand-over weighs\n"
            "less against the gauges' work than on a native machine.\n");
    for (const std::string& fault : panel.host().faults()) std::fprintf(stderr, "host fault: %s\n", fault.c_str());
}

}  // namespace

int main() {
    host::PrintInUtf8();
    host::Utf8Arguments arguments;
    Options o;
    if (std::optional<int> status = host::ReadCommandLine(OptionTable(&o), kSay, arguments.argc(), arguments.argv()))
        return *status;
    // One processor, so the time-stamp counter is the same clock throughout.
    SetThreadAffinityMask(GetCurrentThread(), 1);
    SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_HIGHEST);

    host::PanelLayout layout;
    std::string error;
    if (!host::ReadLayout(o.layout, &layout, &error)) return kSay.Failed(error);
    host::Host host;
    host.pass_sounds_on = false;
    host.record_calls = false;  // as a panel that runs for long keeps it
    host::Panel panel(host);
    std::vector<std::string> module_files;
    if (std::optional<int> status = BuildPanel(panel, layout, &module_files)) return *status;
    if (!o.update_only.empty()) return RunUpdatesOnly(panel, o);
    PrintReport(panel, layout, module_files, o);
    return 0;
}
