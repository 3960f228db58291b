// The checks gaugecheck makes of a module, each with a short name and the
// lowest level that runs it, and what they share while they run.
#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "call_watch.h"
#include "finding.h"
#include "result.h"

namespace host {

constexpr int kLowestLevel = 1;
constexpr int kHighestLevel = 10;
constexpr int kDefaultLevel = 5;

struct CheckSettings {
    std::string module_path;
    int level = kDefaultLevel;
    uint64_t seed = 0;
    int repeat = 3;  // fresh runs the real-time check takes the quickest of
    double hang_seconds = kDefaultHangSeconds;  // a call into the module running longer is a hang
    // Where files a check writes go: the path they begin with, "-determinism-frame2-first.png" added.
    std::string files_prefix;
};

// Frames a long run takes at the highest level: enough for a spike or a
// broken rule that comes only now and then, or late, to show.
constexpr int kLongRunFrames = 1000;

// One line of the log.
struct CheckLine {
    enum Result { kPass, kFail, kNote };
    std::string name;
    int level = 0;
    Result result = kPass;
    std::string text;  // what was checked, or why it failed and in which call
    Finding finding;   // the same as fields, for a failure or a note that has them
};

// What the checks of one module share.
class CheckRun {
public:
    explicit CheckRun(CheckSettings settings) : settings(std::move(settings)) {}
    const CheckSettings settings;
    std::vector<CheckLine> lines;

    // The gauge was stopped by a check: the module stays loaded, as every
    // stopped module does, so later checks in the same process cannot load
    // it afresh.
    std::string stopped_in;
    // Checks that have failed: a later check that watches the same rule
    // under other inputs does not fail for it again.
    std::set<std::string> failed;
    // The host's words for an unloading of the module that failed (its
    // end faulted or hung): the module stays loaded, and the check that
    // unloaded it fails.
    std::string unloading_failed;

    // The plain watched run (start, frames, a click of each kind on each
    // area, frames) that several rules judge, made once.
    struct WatchedRun {
        std::string stopped;
        std::vector<std::string> faults;  // host faults the calls raised
        Violation machine_state, host_memory;
        int calls = 0;
        int frames = 0;
    };
    const WatchedRun& Watched();

    // Frames a check runs at this level.
    int Frames(int per_level) const { return per_level * settings.level; }
    // Frames a check that judges many runs: kLongRunFrames at the highest level.
    int ManyFrames(int per_level) const { return settings.level >= kHighestLevel ? kLongRunFrames : Frames(per_level); }

private:
    std::optional<WatchedRun> watched_;
};

struct CheckDefinition {
    const char* name;
    int level;
    const char* meaning;  // one line, for --list and the gauge authors' guide
    // Adds its lines to run.lines: one PASS or FAIL, and any NOTE.
    void (*check)(CheckRun& run, const CheckDefinition& self);
};

// In the order they run, the most important first.
std::span<const CheckDefinition> Checks();
// The check of that name; null for none.
const CheckDefinition* FindCheck(const std::string& name);

// Runs the check in this process, adding its lines to run.lines. A check
// that would pass but whose module's unloading failed fails for that.
void RunCheck(CheckRun& run, const CheckDefinition& check);

// What a check adds to the log.
void Pass(CheckRun& run, const CheckDefinition& check, const std::string& text);
void Fail(CheckRun& run, const CheckDefinition& check, const std::string& why, Finding finding = {});
void Note(CheckRun& run, const CheckDefinition& check, const std::string& what, Finding finding = {});
// A failure for the gauge stopped, `stopped` the host's words for it, after
// `before` ("at click 3, "); later checks in the same process are not run.
void FailStopped(CheckRun& run, const CheckDefinition& check, const std::string& before, const std::string& stopped,
                 int frame = -1);
// The check's lines from `first` on end in a failure for the gauge stopped
// after it gave them (its unloading failed, or the process it ran in ended):
// its PASS becomes that FAIL; a check that failed already is left as it is.
void FailStoppedAfter(CheckRun& run, const CheckDefinition& check, size_t first, const std::string& stopped);

// The checks, one file each.
void CheckRecords(CheckRun& run, const CheckDefinition& self);
void CheckMachineState(CheckRun& run, const CheckDefinition& self);
void CheckHostMemory(CheckRun& run, const CheckDefinition& self);
void CheckResources(CheckRun& run, const CheckDefinition& self);
void CheckThreads(CheckRun& run, const CheckDefinition& self);
void CheckDeterminism(CheckRun& run, const CheckDefinition& self);
void CheckRealTime(CheckRun& run, const CheckDefinition& self);
void CheckHostileValues(CheckRun& run, const CheckDefinition& self);
void CheckClicks(CheckRun& run, const CheckDefinition& self);
void CheckLifecycle(CheckRun& run, const CheckDefinition& self);

// The first watch rule broken under a check's own inputs, of those whose
// checks have not failed already, with the check's name before it
// ("machine-state broken: ..."); null when all were kept.
struct BrokenRule {
    std::string text;
    Finding finding;
};
std::optional<BrokenRule> RuleBroken(const CheckRun& run, const CallWatch& watch);

}  // namespace host
