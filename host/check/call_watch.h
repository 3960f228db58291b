// Watches every call the host makes into the module, through the guard's
// probe: the machine state each call hands back, the host's services table
// and the pointers the module hands the variable services, blocking system
// routines called from a frame, a click or a callback, threads of the
// host's ended, and the time each call takes.
#pragma once

#include <windows.h>

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <tuple>
#include <vector>

#include "finding.h"
#include "host.h"
#include "import_watch.h"
#include "probed_call.h"

namespace host {

// What one rule saw broken: the first time, in one line and as fields, and how often.
struct Violation {
    std::string first;
    Finding finding;
    int count = 0;
};

class CallWatch : public CallProbe {
public:
    // Listens to the host's guard, and looks over the pointers the module
    // passes the variable services, from now until it is destroyed.
    CallWatch(Host& host, ImportWatch& imports, HMODULE module);
    ~CallWatch() override;
    CallWatch(const CallWatch&) = delete;
    CallWatch& operator=(const CallWatch&) = delete;

    void Observe(const CallSite& site, const ProbedCall& call) override;

    const Violation& machine_state() const { return machine_state_; }
    const Violation& host_memory() const { return host_memory_; }
    const Violation& blocking() const { return blocking_; }
    const Violation& thread_ending() const { return thread_ending_; }
    int calls() const { return calls_; }

    // The checks count the frames they run, so that a finding can say after how many.
    void CountFrame() { ++frames_; }
    int frames() const { return frames_; }

    // Seconds each call took, per call site, in the order they came.
    struct SiteTimes {
        std::string site;
        Finding finding;  // the site's fields
        bool in_frame = false;
        std::vector<double> seconds;
        std::vector<int> frames;  // the frame each call came in
    };
    const std::map<std::tuple<int, int, int32_t, int32_t>, SiteTimes>& times() const { return times_; }
    void ForgetTimes() { times_.clear(); }

    // From the variable services' stand-ins: a pointer they cannot use, and why.
    void BadPointer(int position, const void* pointer, const char* problem, const void* caller, uintptr_t stack);

    // Fields for a finding at that place in the module, after the frames run so far.
    Finding FindingAt(const char* rule, const void* at) const;

private:
    // A rule broken inside a call not yet observed: it is told when the call
    // it was made in, the innermost below its place on the stack, returns.
    struct Pending {
        Violation* rule;
        const char* rule_name;
        std::string what;
        const void* caller;
        uintptr_t stack;
        DWORD thread;
        std::string system_routine;  // the routine a blocking call called
    };
    void Note(Violation& violation, const char* rule, const std::string& what, const CallSite* site, const void* at,
              const std::string& system_routine = {});
    void JudgeMachineState(const CallSite& site, const std::string& where, const ProbedCall& call);
    void JudgeServicesTable(const CallSite& site, const std::string& where, const ProbedCall& call);
    void TakeImportCalls();
    void PlacePending(const CallSite& site, const std::string& where, const ProbedCall& call);

    Host& host_;
    ImportWatch& imports_;
    HMODULE module_;
    HostServices services_copy_;
    void* host_services_[kHostServicePositions];  // the table as the host filled it
    Violation machine_state_, host_memory_, blocking_, thread_ending_;
    int calls_ = 0;
    int frames_ = 0;
    std::mutex pending_mutex_;
    std::vector<Pending> pending_;
    std::map<std::tuple<int, int, int32_t, int32_t>, SiteTimes> times_;
};

// Whether a call runs inside a frame or an element update: where the host
// keeps its frame rate, and whose time is judged.
bool InFrame(const CallSite& site);
// Whether nothing may block in a call: a frame, a click or a callback.
bool MustNotBlock(const CallSite& site);

}  // namespace host
