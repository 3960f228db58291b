// Watches every call the host makes into the module, through the guard's
// probe: the machine state each call hands back, the host's services table,
// blocking system routines called from a frame or element callback, and
// the time each call takes.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "host.h"
#include "import_watch.h"
#include "probed_call.h"

namespace host {

// What one rule saw broken: the first time, in one line, and how often.
struct Violation {
    std::string first;
    int count = 0;
};

class CallWatch : public CallProbe {
public:
    // Listens to the host's guard from now until it is destroyed.
    CallWatch(Host& host, const ImportWatch& imports);
    ~CallWatch() override;
    CallWatch(const CallWatch&) = delete;
    CallWatch& operator=(const CallWatch&) = delete;

    void Observe(const CallSite& site, const ProbedCall& call) override;

    const Violation& machine_state() const { return machine_state_; }
    const Violation& host_memory() const { return host_memory_; }
    const Violation& blocking() const { return blocking_; }
    int calls() const { return calls_; }

    // Seconds each call took, per call site, in the order they came.
    struct SiteTimes {
        std::string site;
        bool in_frame = false;
        std::vector<double> seconds;
    };
    const std::map<std::tuple<int, const void*, int32_t, const void*>, SiteTimes>& times() const { return times_; }
    void ForgetTimes() { times_.clear(); }

private:
    void JudgeMachineState(const std::string& site, const ProbedCall& call);
    void JudgeServicesTable(const std::string& site);
    void JudgeImports(const CallSite& site, const std::string& where);

    Host& host_;
    const ImportWatch& imports_;
    HostServices services_copy_;
    std::vector<uint32_t> import_counts_;
    Violation machine_state_, host_memory_, blocking_;
    int calls_ = 0;
    std::map<std::tuple<int, const void*, int32_t, const void*>, SiteTimes> times_;
};

// Whether a call runs inside a frame or an element update: where the host
// keeps its frame rate and nothing may block.
bool InFrame(const CallSite& site);

}  // namespace host
