// benchmark: what the gauges of a panel cost the host. For each module, one
// frame of its update through the host (callbacks and services, no drawing),
// and how much of it is the module's own code; the whole panel's frame
// through the guard beside the same frame without it; an empty host frame; the system routines the radios format their
// texts with; drawing the whole panel at 1:1; and each module file split into bitmap data and the rest.
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "command_line.h"
#include "executable_folder.h"
#include "layout_panel.h"
#include "options.h"
#include "report.h"
#include "wide_text.h"

namespace {

constexpr int kRunFailed = 1;       // the panel could not be set up
constexpr int kBadCommandLine = 2;  // the command line asks for what cannot be done

const host::ToolMessages kSay("benchmark");

// The panel as panelhost runs it: placed, its variables set, started, one
// frame, each click followed by a frame, then the layout's frames. 0 when it
// runs, else the status to end with; *module_files gets the file of every
// gauge that loaded.
int BuildPanel(host::LayoutPanel& panel, std::vector<std::string>* module_files) {
    bool placed = true;
    for (const host::GaugeOutcome& outcome : panel.PlaceGauges(host::ExecutableFolder() + "\\modules")) {
        if (outcome.state == host::GaugeOutcome::kNotFound || outcome.state == host::GaugeOutcome::kNotLoaded) {
            kSay.Failed(outcome.message);
            placed = false;
        } else {
            module_files->push_back(outcome.module_file);
        }
    }
    if (!placed) return kRunFailed;
    if (host::Status fits = panel.CheckSize(); !fits) {
        kSay.Failed(fits.message());
        return kRunFailed;
    }
    panel.SetValues();
    panel.Start();
    panel.RunFrames();
    return 0;
}

// Runs N update frames of one gauge, or of the whole panel, and nothing else.
int RunUpdatesOnly(host::Panel& panel, const bench::Options& o) {
    host::PanelGauge* only = o.update_only == "panel" ? nullptr : panel.FindGauge(o.update_only);
    if (!only && o.update_only != "panel") {
        kSay.BadCommandLine("--update-only: gauge '" + o.update_only + "' is not on the panel");
        return kBadCommandLine;
    }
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

}  // namespace

int main() {
    host::PrintInUtf8();
    host::Utf8Arguments arguments;
    host::Result<bench::Options> o = bench::ReadOptions(arguments.argc(), arguments.argv());
    if (!o) {
        kSay.BadCommandLine(o.message());
        return kBadCommandLine;
    }
    if (o->usage) {
        std::fputs(bench::kUsage, stdout);
        return 0;
    }
    // One processor, so the time-stamp counter is the same clock throughout.
    SetThreadAffinityMask(GetCurrentThread(), 1);
    SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_HIGHEST);

    host::Result<host::PanelLayout> layout = host::ReadLayout(o->layout);
    if (!layout) {
        kSay.Failed(layout.message());
        return kRunFailed;
    }
    host::LayoutPanel panel(std::move(*layout));
    std::vector<std::string> module_files;
    if (int status = BuildPanel(panel, &module_files)) return status;
    if (!o->update_only.empty()) return RunUpdatesOnly(panel.panel(), *o);
    bench::PrintReport(panel, module_files, *o);
    return 0;
}
