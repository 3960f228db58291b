// The records as the host's record reader finds them, and the bitmaps the
// gauge draws. The reader is used here alone, so that it can be swapped.
#include <algorithm>

#include "check_panel.h"
#include "checks.h"
#include "element_kinds.h"
#include "record_reader.h"

namespace host {

namespace {

// Missing bitmaps of elements other than icons: those are always drawn.
std::string MissingBitmap(const ModuleDescription& d) {
    for (const ElementDescription& e : d.elements) {
        if (e.kind == kIcon) continue;
        for (const BitmapDescription& b : e.bitmaps)
            if (!b.found)
                return "element " + std::to_string(e.index) + " (" + ElementKindName(e.kind) + "): bitmap " +
                       std::to_string(b.resource_id) + " missing: " + b.problem;
    }
    return {};
}

// The routines that can block which the module can reach: allowed, but
// never in a frame, a click or a callback, which the real-time check watches.
// One note per routine, so that each has its fields.
void NoteBlockingReach(CheckRun& run, const CheckDefinition& self, CheckPanel& panel) {
    const std::string allowed = ", which can block: no frame, click or callback may call it";
    for (const ImportWatch::Reach& r : panel.imports().BlockingReach()) {
        Finding finding{.rule = "blocking routine", .system_routine = r.routine};
        if (!r.caller) {
            Note(run, self, "imports " + r.routine + allowed, finding);
            continue;
        }
        TakePlace(panel.gauge().module().handle(), r.caller, &finding);
        Note(run, self, "asks GetProcAddress for " + r.routine + " at " + DescribeAddress(r.caller) + allowed, finding);
    }
}

}  // namespace

void CheckRecords(CheckRun& run, const CheckDefinition& self) {
    CheckPanel panel(run);
    if (!panel.placed()) return Fail(run, self, panel.placed().message());
    ModuleDescription d;
    ReadRecords(panel.gauge().module(), &d);
    if (!d.problems.empty())
        return Fail(run, self,
                    d.problems.front() +
                        (d.problems.size() > 1 ? " (and " + std::to_string(d.problems.size() - 1) + " more)" : ""),
                    {.rule = "records"});
    if (std::string missing = MissingBitmap(d); !missing.empty())
        return Fail(run, self, missing, {.rule = "missing bitmap"});

    // An icon image is needed only if the callback selects it: the gauge
    // is drawn after every frame of a plain run with a click on each area.
    Panel& p = panel.panel();
    std::vector<std::string> drawing_faults;
    auto frame_and_draw = [&] {
        panel.Frame();
        panel.host().ClearLogs();
        panel.Draw();
        for (const std::string& f : panel.host().faults())
            if (std::find(drawing_faults.begin(), drawing_faults.end(), f) == drawing_faults.end())
                drawing_faults.push_back(f);
    };
    p.Start();
    for (int i = 0; i < run.Frames(1); ++i) frame_and_draw();
    panel.ClickEveryAreaOnce(frame_and_draw);
    if (std::string stopped = panel.stopped(); !stopped.empty()) return FailStopped(run, self, "", stopped);
    if (!drawing_faults.empty()) return Fail(run, self, "drawing it: " + drawing_faults.front(), {.rule = "drawing"});

    int bitmaps = 0;
    std::vector<std::string> absent;
    for (const ElementDescription& e : d.elements) {
        for (const BitmapDescription& b : e.bitmaps) {
            ++bitmaps;
            if (!b.found)
                absent.push_back("element " + std::to_string(e.index) + " (icon): image bitmap " +
                                 std::to_string(b.resource_id) + " is absent, and the callback never selected it");
        }
    }
    Pass(run, self,
         std::to_string(d.elements.size()) + " elements, " + std::to_string(bitmaps) +
             " bitmaps read; every one drawn is there");
    for (const std::string& a : absent) Note(run, self, a, {.rule = "absent image"});
    NoteBlockingReach(run, self, panel);
}

}  // namespace host
