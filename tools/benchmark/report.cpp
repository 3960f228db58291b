/*
 * Runs the whole benchmark and prints it section by section. PrintReport calibrates the timer,
 * finds the cost of reading it, then measures the frame three ways, a panel in process and a panel
 * in runners, one after the other. Figures needed after a panel is gone are copied out of its
 * block, and the drawing costs, file sizes and goals are printed from those copies at the end.
 */
#include "report.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>

#include "file_system.h"
#include "measure.h"
#include "module_size.h"
#include "panel_frames.h"
#include "panel_setup.h"
#include "path_names.h"
#include "runner_costs.h"

namespace bench {

namespace {

// The goals the modules and the host are held to on a desktop machine.
constexpr double kInRunnersFrameGoalRatio = 3.0;
constexpr double kGuardedFrameGoalRatio = 2.0;
constexpr double kPanelDrawGoalFramesPerSecond = 500.0;
// 24576 bytes, compared with a module file's size less its bitmap data.
constexpr uint64_t kRestGoalBytes = 24 * 1024;

// The routines the modules call inside a frame: the system's, which the
// radios format and parse their texts with, and the host's lookup service.
void PrintRoutineCosts(host::Host& host, const Measuring& measure) {
    using Wsprintf = int(__cdecl*)(char*, const char*, ...);
    using Snprintf = int(__cdecl*)(char*, size_t, const char*, ...);
    using Atof = double(__cdecl*)(const char*);
    using Fmod = double(__cdecl*)(double, double);
    HMODULE user32 = LoadLibraryW(L"user32.dll"), msvcrt = LoadLibraryW(L"msvcrt.dll");
    // Looked up by name, so the calls timed run the DLLs' own code and not a version built into
    // the benchmark. The cast goes by way of void* because the function types differ.
    auto wsprintf = reinterpret_cast<Wsprintf>(reinterpret_cast<void*>(GetProcAddress(user32, "wsprintfA")));
    auto snprintf = reinterpret_cast<Snprintf>(reinterpret_cast<void*>(GetProcAddress(msvcrt, "_snprintf")));
    auto atof = reinterpret_cast<Atof>(reinterpret_cast<void*>(GetProcAddress(msvcrt, "atof")));
    auto fmod = reinterpret_cast<Fmod>(reinterpret_cast<void*>(GetProcAddress(msvcrt, "fmod")));
    if (!wsprintf || !snprintf || !atof || !fmod) {
        std::printf("the system's formatting routines: not found\n");
        return;
    }
    // Shared by the two formatting calls. The wsprintfA one writes "118.30" from the digits 1, 8,
    // 3 and 0. _snprintf is held to 63 characters, one less than the buffer.
    char text[64];
    // Stores to a volatile must be carried out, so the results of atof and fmod count as used.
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
    for (const auto& r : routines) std::printf("  %-28s %8.3f\n", r.what, measure(r.call, {}).median);
}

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
        // Dereferenced without a test, so this function needs a panel set up in process.
        host::PlacedGauge& gauge = *panel.gauge(i).in_process();
        // A stopped gauge still gets an entry, an all-zero one, so that costs[i] stays the cost of
        // gauge i for the callers. The state is tested again below because the measurement itself
        // may stop the gauge.
        const GaugeCost& c = costs.emplace_back(gauge.stopped() ? GaugeCost{} : MeasureGauge(gauge, step, measure));
        if (gauge.stopped()) {
            std::printf("  %-22s stopped\n", gauge.module().name().c_str());
            continue;
        }
        // The host's share is the frame's median less the sum of the parts' medians: 1.2 us with
        // 0.5 of module code leaves 0.7. These are medians of separate samples, so noise can push
        // a small share below zero.
        std::printf("  %-22s %8.3f %8.3f %12.3f %12.3f\n", gauge.module().name().c_str(), c.frame.median, c.frame.p99,
                    c.own, c.frame.median - c.own);
    }
    return costs;
}

// What every frame pays whatever the gauges do, and the cost of the call log
// tests keep.
void PrintPanelCosts(host::Panel& panel, const Measuring& measure) {
    host::Host& host = panel.host();
    auto step = [&] { panel.simulation().Step(); };
    auto whole_panel = [&] {
        for (size_t i = 0; i < panel.size(); ++i) panel.gauge(i).Frame();
    };
    // The thread's round trip is all there is to time here, since the call handed over does
    // nothing.
    Spread handoff = measure([&] { (void)host.guard().Run([] {}); }, {});
    std::printf("  %-22s %8.3f %8.3f   (an empty call handed to the guard's thread and back)\n", "guard handoff",
                handoff.median, handoff.p99);
    Spread empty = measure(step, {});
    std::printf("  %-22s %8.3f %8.3f   (the simulation's step, no gauge)\n", "empty host frame", empty.median,
                empty.p99);
    // The log is on for this one measurement and switched off right after it, so the other figures
    // do not include it. Clearing it before each sample, outside the timed stretch, keeps it from
    // growing over thousands of frames.
    host.record_calls = true;
    Spread logged;
    (void)host.guard().Run([&] { logged = measure(whole_panel, [&] { step(), host.ClearLogs(); }); });
    host.record_calls = false;
    std::printf("  %-22s %8.3f %8.3f   (the host's call log on, as in tests)\n", "whole panel, logged", logged.median,
                logged.p99);
}

// Reads costs by gauge index, so it needs the list PrintGaugeCosts returned for this same panel. A
// gauge that was stopped shows its name with no parts.
void PrintPartCosts(host::Panel& panel, const std::vector<GaugeCost>& costs) {
    std::printf("\nThe module code above, by part (median per call, us; a service 6 includes its lookups):\n");
    for (size_t i = 0; i < panel.size(); ++i) {
        std::printf("  %s:", panel.gauge(i).module().name().c_str());
        for (const auto& [what, us] : costs[i].parts) std::printf(" %s %.3f;", what.c_str(), us);
        std::printf("\n");
    }
}

// Drawing the whole panel at 1:1 after each frame, measure.n times.
Spread MeasureDrawing(host::LayoutPanel& panel, const Measuring& measure) {
    auto [width, height] = panel.PictureSize();
    host::Canvas canvas;
    uint32_t background = panel.background();
    // The timed part is clearing the canvas and drawing; the panel's frame runs untimed before
    // each draw. The lambdas refer to locals, which is sound because the sampling finishes before
    // this returns.
    return measure(
        [&] {
            canvas.Reset(width, height, background);
            panel.panel().Draw(canvas);
        },
        [&] { panel.panel().Frame(); });
}

// A median of 2000 us gives 500 frames per second. A median of zero, as when nothing was measured,
// gives 0 instead of a division by zero.
double FramesPerSecond(const Spread& draw) { return draw.median > 0 ? 1e6 / draw.median : 0; }

void PrintDrawingCosts(std::pair<int, int> size, const Spread& in_process, const Spread& in_runners) {
    std::printf("\nDrawing the whole panel at 1:1, %d x %d pixels, after each frame (us):\n", size.first, size.second);
    std::printf("  in process: median %.1f, p99 %.1f: %.0f frames per second\n", in_process.median, in_process.p99,
                FramesPerSecond(in_process));
    std::printf("  in runners: median %.1f, p99 %.1f: %.0f frames per second (each runner handed the panel\n"
                "  under its gauges and drawing them there, side by side, and the pixels taken back)\n",
                in_runners.median, in_runners.p99, FramesPerSecond(in_runners));
}

// Each module file once, split into bitmap data and the rest; whether every
// one is within the goal for the rest.
bool PrintModuleSizes(const std::vector<std::string>& module_files) {
    std::printf("\nModule files (bytes):\n  %-22s %10s %10s %10s\n", "", "file", "bitmaps", "the rest");
    bool sizes_met = true;
    std::vector<std::string> measured;
    for (const std::string& path : module_files) {
        // The list has an entry for each gauge, so gauges that share a module file would otherwise
        // repeat its line.
        if (std::find(measured.begin(), measured.end(), path) != measured.end()) continue;
        measured.push_back(path);
        host::Result<ModuleSize> size = MeasureModule(path);
        if (!size) {
            std::printf("  %s: cannot be measured\n", path.c_str());
            // A file that cannot be measured counts as missing the goal, and the remaining files
            // are still listed.
            sizes_met = false;
            continue;
        }
        std::printf("  %-22s %10llu %10llu %10llu\n", host::FileName(path).c_str(), (unsigned long long)size->file,
                    (unsigned long long)size->bitmaps, (unsigned long long)size->rest());
        sizes_met = sizes_met && size->rest() <= kRestGoalBytes;
    }
    return sizes_met;
}

// Where 32-bit programs cannot run natively, the set-up registers QEMU's
// user-mode emulator for them.
bool MayRunEmulated() { return host::Exists("Z:\\proc\\sys\\fs\\binfmt_misc\\qemu-i386"); }

const char* Verdict(bool met) { return met ? "met" : "MISSED"; }

void PrintGoals(const PanelFrames& frames, double fps, bool sizes_met) {
    std::printf("\nGoals:\n");
    // The verdict uses the unrounded ratio, the text two decimals: 3.004 prints as 3.00 and is
    // still MISSED.
    std::printf("  whole panel's frame in runners at most %.0f times the unguarded (median): %.2f times:  %s\n",
                kInRunnersFrameGoalRatio, frames.InRunnersRatio(),
                Verdict(frames.InRunnersRatio() <= kInRunnersFrameGoalRatio));
    std::printf("  whole panel's guarded frame at most %.0f times the unguarded (median): %.2f times:  %s\n",
                kGuardedFrameGoalRatio, frames.GuardedRatio(), Verdict(frames.GuardedRatio() <= kGuardedFrameGoalRatio));
    std::printf("  whole panel drawn at %.0f frames per second or more:  %s\n", kPanelDrawGoalFramesPerSecond,
                Verdict(fps >= kPanelDrawGoalFramesPerSecond));
    std::printf("  no module more than %llu KiB beyond its bitmap data:  %s\n",
                (unsigned long long)(kRestGoalBytes / 1024), Verdict(sizes_met));
}

// Goes to the error stream, so the faults stay out of a report redirected from standard output.
void PrintFaults(host::Host& host) {
    for (const std::string& fault : host.faults()) std::fprintf(stderr, "host fault: %s\n", fault.c_str());
}

}  // namespace

host::Status PrintReport(const host::PanelLayout& layout, const Options& o) {
    // Both Measuring objects below hold a reference to this timer, so it must be declared before
    // them and outlive them.
    CycleTimer timer;
    std::printf("Panel %s, %zu gauges; %d frames per measurement; %.0f cycles per microsecond\n", o.layout.c_str(),
                layout.gauges.size(), o.frames, timer.cycles_per_microsecond());
    // Every figure below is net of reading the timer.
    Measuring measure{timer, SpreadOf(Sample(o.frames, [] {}), timer).median, o.frames};
    // Same timer and overhead, but fewer samples: 500 draws by default, after 50 untimed ones.
    Measuring drawing{timer, measure.overhead, o.draws};
    // Sets up and releases panels of its own, so it has to finish before the panels below are
    // made.
    host::Result<PanelFrames> frames = MeasurePanelFrames(layout, measure);
    if (!frames) return std::move(frames).error();
    PrintPanelFrames(*frames, kInRunnersFrameGoalRatio);

    // Filled inside the two blocks below and used after them, when the panels no longer exist.
    std::vector<std::string> module_files;
    std::vector<double> in_process_frames;
    std::pair<int, int> picture_size;
    Spread draw_in_process, draw_in_runners;
    {
        // This panel must be gone before the one in runners is set up; the end of the block sees
        // to that.
        host::Result<PanelSetUp> set_up = SetUpPanel(layout, host::Isolation::kInProcess, timer);
        if (!set_up) return std::move(set_up).error();
        host::LayoutPanel& panel = *set_up->panel;
        module_files = set_up->module_files;
        std::vector<GaugeCost> costs = PrintGaugeCosts(panel.panel(), measure);
        // Kept in gauge order, with zero for a stopped gauge, to set beside the runner costs of
        // the second panel.
        for (const GaugeCost& c : costs) in_process_frames.push_back(c.frame.median);
        PrintPanelCosts(panel.panel(), measure);
        PrintPartCosts(panel.panel(), costs);
        PrintRoutineCosts(panel.host(), measure);
        picture_size = panel.PictureSize();
        draw_in_process = MeasureDrawing(panel, drawing);
        PrintFaults(panel.host());
    }
    {
        host::Result<PanelSetUp> set_up = SetUpPanel(layout, host::Isolation::kRunners, timer);
        if (!set_up) return std::move(set_up).error();
        host::LayoutPanel& panel = *set_up->panel;
        PrintRunnerCosts(MeasureRunnerCosts(panel.panel(), measure), in_process_frames);
        draw_in_runners = MeasureDrawing(panel, drawing);
        PrintFaults(panel.host());
    }
    PrintDrawingCosts(picture_size, draw_in_process, draw_in_runners);
    bool sizes_met = PrintModuleSizes(module_files);
    // The drawing goal is judged on the in-process figure; the one for runners is printed above
    // without a verdict.
    PrintGoals(*frames, FramesPerSecond(draw_in_process), sizes_met);
    // The registration shows that an emulator is set up for such programs, not that this process
    // runs under it, hence the "may" in the text.
    if (MayRunEmulated())
        std::printf(
            "\n32-bit programs may run under QEMU's user-mode emulator here: absolute figures mean\n"
            "nothing, compare only figures of one run. Even their ratios lean: emulated code runs\n"
            "several times slower while the system's waits and wake-ups do not, so a hand-over weighs\n"
            "less against the gauges' work than on a native machine.\n");
    return {};
}

}  // namespace bench
