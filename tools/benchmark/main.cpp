// benchmark: what the gauges of a panel cost the host. The whole panel's
// frame three ways, in process on the guard's thread, in process handed to
// it, and in runners, the last against the first its headline; setting the
// panel up each way; for each module, one frame of its update through the
// host (callbacks and services, no drawing), how much of it is the module's
// own code, and what its frame costs through its runner; the system routines
// the radios format their texts with; drawing the whole panel at 1:1 each
// way; and each module file split into bitmap data and the rest.
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "command_line.h"
#include "options.h"
#include "panel_setup.h"
#include "report.h"
#include "wide_text.h"

namespace {

constexpr int kRunFailed = 1;       // a panel could not be set up
constexpr int kBadCommandLine = 2;  // the command line asks for what cannot be done

const host::ToolMessages kSay("benchmark");

// Each line of a failure said on its own, as each gauge that could not be placed.
void SayFailed(const std::string& lines) {
    size_t at = 0;
    for (size_t end; (end = lines.find('\n', at)) != std::string::npos; at = end + 1) kSay.Failed(lines.substr(at, end - at));
    kSay.Failed(lines.substr(at));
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
    if (!o->update_only.empty()) {
        bench::CycleTimer timer;
        host::Result<bench::PanelSetUp> set_up = bench::SetUpPanel(*layout, host::Isolation::kInProcess, timer);
        if (!set_up) {
            SayFailed(set_up.message());
            return kRunFailed;
        }
        return RunUpdatesOnly(set_up->panel->panel(), *o);
    }
    if (host::Status reported = bench::PrintReport(*layout, *o); !reported) {
        SayFailed(reported.message());
        return kRunFailed;
    }
    return 0;
}
