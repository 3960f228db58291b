/*
 * Holds the table of checks in running order and the helpers through which a check reports. Pass,
 * Fail and Note append lines to run.lines; Fail also enters the check's name in run.failed, which
 * RulesKept reads so that a rule already reported as broken does not fail a later check again.
 * CheckRun::Watched makes one plain run on first demand and keeps its findings for every later
 * caller.
 */
#include "checks.h"

#include <algorithm>

#include "check_panel.h"

namespace host {

namespace {

// The names are keys too: --skip matches them, run.failed stores them, and RulesKept spells out
// three of them again, so a renamed entry has to be renamed there as well.
constexpr CheckDefinition kChecks[] = {
    {"records", 1, "the records lie whole in the module, lists end, kinds are known, every bitmap drawn is there",
     CheckRecords},
    {"machine-state", 1,
     "every call keeps ESP as stdcall leaves it, EBX ESI EDI EBP, a clear direction flag, the x87 control word, an "
     "empty x87 stack and the MXCSR",
     CheckMachineState},
    {"host-memory", 2, "no call writes into the host's services table or past a text buffer", CheckHostMemory},
    {"resources", 3,
     "no growth of handles, GDI and USER objects, threads or memory per frame or over loads; unloads leave no thread",
     CheckResources},
    {"determinism", 4, "two fresh loads, and two placements, draw the same pictures, texts and key events",
     CheckDeterminism},
    {"real-time", 5,
     "median and worst time per call within budget (1 ms; 0.2 ms at level 10); no blocking call in a frame",
     CheckRealTime},
    {"hostile-values", 6,
     "every variable read set to NaN, infinities, huge, denormal, zero, negative values and invalid BCD: no fault",
     CheckHostileValues},
    {"clicks", 7, "a seeded random sequence of clicks of every kind each area takes: no fault; key events listed",
     CheckClicks},
    {"lifecycle", 8, "start, frames, shut-down, restart, two placements, unload and reload, repeated: no fault",
     CheckLifecycle},
};

void Add(CheckRun& run, const CheckDefinition& check, CheckLine::Result result, const std::string& text) {
    run.lines.push_back({check.name, check.level, result, text});
}

}  // namespace

std::span<const CheckDefinition> Checks() { return kChecks; }

void Pass(CheckRun& run, const CheckDefinition& check, const std::string& text) {
    Add(run, check, CheckLine::kPass, text);
}

void Fail(CheckRun& run, const CheckDefinition& check, const std::string& why) {
    run.failed.insert(check.name);
    Add(run, check, CheckLine::kFail, why);
}

void Note(CheckRun& run, const CheckDefinition& check, const std::string& what) {
    Add(run, check, CheckLine::kNote, what);
}

// The record is put in watched_ before the module is loaded, so a module that cannot be placed is
// tried once as well; its record then holds the reason in `stopped` and no violations. The
// findings are copied out because the panel, and its watch with it, ends with this call.
const CheckRun::WatchedRun& CheckRun::Watched() {
    if (watched_) return *watched_;
    WatchedRun& w = watched_.emplace();
    CheckPanel panel(settings.module_path);
    if (!panel.placed()) {
        w.stopped = panel.placed().message();
        return w;
    }
    Panel& p = panel.panel();
    p.Start();
    // At level 5 this is 10 frames before the clicks and 10 after them.
    for (int i = 0; i < Frames(2); ++i) p.Frame();
    panel.ClickEveryAreaOnce([&] { p.Frame(); });
    for (int i = 0; i < Frames(2); ++i) p.Frame();
    w.stopped = panel.stopped();
    w.faults = panel.host().faults();
    w.machine_state = panel.watch().machine_state();
    w.host_memory = panel.watch().host_memory();
    w.blocking = panel.watch().blocking();
    w.calls = panel.watch().calls();
    if (!w.stopped.empty()) stopped_in = "the run the machine-state and host-memory checks watch";
    return w;
}

Status RulesKept(const CheckRun& run, const CallWatch& watch) {
    const struct {
        const char* check;
        const Violation& violation;
    } rules[] = {{"machine-state", watch.machine_state()},
                 {"host-memory", watch.host_memory()},
                 {"real-time", watch.blocking()}};
    // The table's order decides which rule is named: with both host-memory and real-time broken,
    // host-memory is reported, unless it is in run.failed already.
    for (const auto& rule : rules)
        if (rule.violation.count && !run.failed.count(rule.check))
            return Failure(std::string(rule.check) + " broken: " + rule.violation.first);
    return {};
}

}  // namespace host
