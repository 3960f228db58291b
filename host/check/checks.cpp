/*
 * Holds the table of checks, runs one, and shapes what it leaves in the log. RunCheck calls the
 * check's function, which reports through Pass, Fail and Note; if the run then knows of a failed
 * unloading, FailStoppedAfter turns a PASS into a FAIL. Checks share state through the CheckRun:
 * the names that failed, where the gauge was stopped, and the watched run that Watched makes once
 * and keeps. RuleBroken reads the failed names, so that one broken rule does not fail check after
 * check.
 */
#include "checks.h"

#include <algorithm>

#include "check_panel.h"
#include "path_names.h"

namespace host {

namespace {

// The names are keys as well as labels: FindCheck and run.failed go by them, and RuleBroken spells
// out four again, so a rename has to be made there too.
constexpr CheckDefinition kChecks[] = {
    {"records", 1, "the records lie whole in the module, lists end, kinds are known, every bitmap drawn is there",
     CheckRecords},
    {"machine-state", 1,
     "every call keeps ESP as stdcall leaves it, EBX ESI EDI EBP, a clear direction flag, the x87 control word, an "
     "empty x87 stack and the MXCSR",
     CheckMachineState},
    {"host-memory", 2,
     "no call writes into the host's services table or past a text buffer, or hands a service a pointer it cannot "
     "use",
     CheckHostMemory},
    {"resources", 3,
     "no growth of handles, GDI and USER objects, threads or memory per frame or over loads; unloads leave no thread",
     CheckResources},
    {"threads", 3,
     "no unload leaves a thread, timer or exception handler of the module's behind; no call ends a thread the "
     "module did not start",
     CheckThreads},
    {"determinism", 4,
     "two fresh loads draw the same pictures, texts and key events; a difference names the elements and is saved "
     "as pictures",
     CheckDeterminism},
    {"real-time", 5,
     "median and worst time per call within budget (1 ms; 0.2 ms and 1,000 frames at level 10), no spike; no "
     "blocking call in a frame, a click or a callback",
     CheckRealTime},
    {"hostile-values", 6,
     "every variable read set to NaN, infinities, huge, denormal, zero, negative values and invalid BCD: no fault",
     CheckHostileValues},
    {"clicks", 7, "a seeded random sequence of clicks of every kind each area takes: no fault; key events listed",
     CheckClicks},
    {"lifecycle", 8, "start, frames, shut-down, restart, two placements, unload and reload, repeated: no fault",
     CheckLifecycle},
};

void Add(CheckRun& run, const CheckDefinition& check, CheckLine::Result result, const std::string& text,
         Finding finding = {}) {
    run.lines.push_back({check.name, check.level, result, text, std::move(finding)});
}

}  // namespace

std::span<const CheckDefinition> Checks() { return kChecks; }

const CheckDefinition* FindCheck(const std::string& name) {
    for (const CheckDefinition& check : kChecks)
        if (name == check.name) return &check;
    return nullptr;
}

void RunCheck(CheckRun& run, const CheckDefinition& check) {
    size_t first = run.lines.size();
    check.check(run, check);
    // The text stays in the run, so a later check in it that would pass fails here too.
    if (!run.unloading_failed.empty()) FailStoppedAfter(run, check, first, run.unloading_failed);
}

void Pass(CheckRun& run, const CheckDefinition& check, const std::string& text) {
    Add(run, check, CheckLine::kPass, text);
}

void Fail(CheckRun& run, const CheckDefinition& check, const std::string& why, Finding finding) {
    run.failed.insert(check.name);
    Add(run, check, CheckLine::kFail, why, std::move(finding));
}

void Note(CheckRun& run, const CheckDefinition& check, const std::string& what, Finding finding) {
    Add(run, check, CheckLine::kNote, what, std::move(finding));
}

void FailStopped(CheckRun& run, const CheckDefinition& check, const std::string& before, const std::string& stopped,
                 int frame) {
    if (run.stopped_in.empty()) run.stopped_in = check.name;
    Finding finding{.rule = "stopped", .frame = frame};
    finding.module_offset = OffsetNamed(stopped, FileName(run.settings.module_path));
    Fail(run, check, before + "the gauge was stopped: " + stopped, std::move(finding));
}

void FailStoppedAfter(CheckRun& run, const CheckDefinition& check, size_t first, const std::string& stopped) {
    auto own = [&](const CheckLine& line) { return line.name == check.name && line.result != CheckLine::kNote; };
    auto verdict = std::find_if(run.lines.begin() + first, run.lines.end(), own);
    if (verdict != run.lines.end() && verdict->result == CheckLine::kFail) return;
    // In the verdict's place, before the check's notes.
    size_t at = verdict - run.lines.begin();
    if (verdict != run.lines.end()) run.lines.erase(verdict);
    FailStopped(run, check, "", stopped);
    // With PASS at 4 and a NOTE at 5, the erase moves the NOTE to 4, the FAIL is appended at 5,
    // and the rotation brings it to 4. With no verdict found, the FAIL is already in its place and
    // nothing moves.
    std::rotate(run.lines.begin() + at, run.lines.end() - 1, run.lines.end());
}

const CheckRun::WatchedRun& CheckRun::Watched() {
    if (watched_) return *watched_;
    // Stored before the run is made, so a module that is refused or stopped is not tried again for
    // the next rule.
    WatchedRun& w = watched_.emplace();
    CheckPanel panel(*this);
    if (!panel.placed()) {
        w.stopped = panel.placed().message();
        return w;
    }
    // Many frames at the highest level, so that a rule first broken late is seen.
    auto frame = [&] {
        // Faults are copied before the logs are cleared, each text once, so one raised on every
        // frame takes a single entry.
        panel.Frame();
        for (const std::string& f : panel.host().faults())
            if (std::find(w.faults.begin(), w.faults.end(), f) == w.faults.end()) w.faults.push_back(f);
        panel.host().ClearLogs();
    };
    panel.panel().Start();
    // At level 5 this makes 10 frames before the clicks and 10 after; at level 10, 500 and 500.
    // Each click adds a frame of its own.
    for (int i = 0; i < ManyFrames(4) / 2; ++i) frame();
    panel.ClickEveryAreaOnce(frame);
    for (int i = 0; i < ManyFrames(4) / 2; ++i) frame();
    w.stopped = panel.stopped();
    // Copied out, as the watch goes with the panel on return; an unloading that fails then is left
    // in unloading_failed for RunCheck.
    w.machine_state = panel.watch().machine_state();
    w.host_memory = panel.watch().host_memory();
    w.calls = panel.watch().calls();
    w.frames = panel.watch().frames();
    // A check that later reports this stop through FailStopped leaves the phrase standing, since
    // that fills stopped_in only while it is empty.
    if (!w.stopped.empty()) stopped_in = "the run the machine-state and host-memory checks watch";
    return w;
}

std::optional<BrokenRule> RuleBroken(const CheckRun& run, const CallWatch& watch) {
    const struct {
        const char* check;
        const Violation& violation;
    } rules[] = {{"machine-state", watch.machine_state()},
                 {"host-memory", watch.host_memory()},
                 {"threads", watch.thread_ending()},
                 {"real-time", watch.blocking()}};
    // The table's order decides which rule is told: with host-memory and real-time both broken,
    // and host-memory failed already, real-time is returned.
    for (const auto& rule : rules)
        if (rule.violation.count && !run.failed.count(rule.check))
            return BrokenRule{std::string(rule.check) + " broken: " + rule.violation.first, rule.violation.finding};
    return std::nullopt;
}

}  // namespace host
