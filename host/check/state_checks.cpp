// The rules the plain watched run judges at every call.
#include "checks.h"

namespace host {

namespace {

std::string Times(int count) { return count == 1 ? "once" : std::to_string(count) + " times"; }

// A rule first broken late in a long run says when.
std::string FirstFrame(const Violation& v, int frames) {
    // Zero or less on either side adds nothing to the message. Frame 120 of 600 adds ", first
    // after frame 120 of 600".
    if (v.finding.frame <= 0 || frames <= 0) return "";
    return ", first after frame " + std::to_string(v.finding.frame) + " of " + std::to_string(frames);
}

}  // namespace

void CheckMachineState(CheckRun& run, const CheckDefinition& self) {
    const CheckRun::WatchedRun& w = run.Watched();
    // A stopped run fails before its counts are read: a count of zero would otherwise fall through
    // to the pass, though the run was cut short.
    if (!w.stopped.empty()) return FailStopped(run, self, "", w.stopped);
    if (const Violation& v = w.machine_state; v.count)
        return Fail(run, self, v.first + " (broken " + Times(v.count) + FirstFrame(v, w.frames) + ")", v.finding);
    Pass(run, self,
         std::to_string(w.calls) + " calls over " + std::to_string(w.frames) +
             " frames hand back the machine state as they found it");
}

void CheckHostMemory(CheckRun& run, const CheckDefinition& self) {
    const CheckRun::WatchedRun& w = run.Watched();
    if (!w.stopped.empty()) return FailStopped(run, self, "", w.stopped);
    if (const Violation& v = w.host_memory; v.count)
        return Fail(run, self, v.first + " (" + Times(v.count) + ")", v.finding);
    // Faults are plain text here, so this rule is recognised by a phrase in the message. If that
    // wording changes where it is made, this search must change with it, or such a fault falls
    // through to the pass. The first match ends the check.
    for (const std::string& fault : w.faults)
        if (fault.find("8-byte buffer") != std::string::npos)
            return Fail(run, self, fault, Finding{.rule = "text buffer"});
    Pass(run, self,
         std::to_string(w.calls) +
             " calls leave the services table and the text buffers' guards as they were, and hand the services "
             "only pointers they can use");
}

}  // namespace host
