// The rules the plain watched run judges at every call.
#include "checks.h"

namespace host {

namespace {

std::string Times(int count) { return count == 1 ? "once" : std::to_string(count) + " times"; }

}  // namespace

// A stop is looked at first, so that a gauge stopped early does not pass on the few calls it made.
// Of several breaches the first is quoted, with the count of all.
void CheckMachineState(CheckRun& run, const CheckDefinition& self) {
    const CheckRun::WatchedRun& w = run.Watched();
    if (!w.stopped.empty()) return Fail(run, self, "the gauge was stopped: " + w.stopped);
    if (w.machine_state.count)
        return Fail(run, self, w.machine_state.first + " (broken " + Times(w.machine_state.count) + ")");
    Pass(run, self, std::to_string(w.calls) + " calls hand back the machine state as they found it");
}

void CheckHostMemory(CheckRun& run, const CheckDefinition& self) {
    const CheckRun::WatchedRun& w = run.Watched();
    if (!w.stopped.empty()) return Fail(run, self, "the gauge was stopped: " + w.stopped);
    if (w.host_memory.count) return Fail(run, self, w.host_memory.first + " (" + Times(w.host_memory.count) + ")");
    // These faults are told apart by their wording alone: if the message changes where it is made,
    // this test no longer finds it. Other faults in the list do not fail this check.
    for (const std::string& fault : w.faults)
        if (fault.find("8-byte buffer") != std::string::npos) return Fail(run, self, fault);
    Pass(run, self,
         std::to_string(w.calls) + " calls leave the services table and the text buffers' guards as they were");
}

}  // namespace host
