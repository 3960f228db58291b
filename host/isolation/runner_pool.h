// The runners a host process has started: runners take a while to start
// under Wine, so a panel starts all it needs at once, and a runner whose
// module unloaded cleanly is handed on to the next module (a batch's next
// line, a window's reload) instead of starting another.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "child_process.h"
#include "result.h"

namespace host {

class RunnerPool {
public:
    // The host process's one pool.
    static RunnerPool& Shared();

    // The runner program: gaugerunner.exe beside the running program, unless
    // set; setting it ends the idle runners of the one before.
    const std::string& program();
    void set_program(const std::string& program) {
        program_ = program;
        idle_.clear();
    }

    // Starts runners now, so that this many wait idle, starting side by side.
    void StartAhead(size_t count);
    // An idle runner, or one started now. An Error when none can be started.
    Result<std::unique_ptr<ChildProcess>> Take();
    // A runner whose module unloaded cleanly, for the next module.
    void Give(std::unique_ptr<ChildProcess> runner);

private:
    std::string program_;
    std::vector<std::unique_ptr<ChildProcess>> idle_;
};

}  // namespace host
