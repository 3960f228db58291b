// Each check in a process of its own, a runner: gaugecheck started afresh
// with --check-runner, which loads the module for that one check and sends
// the check's lines back. Whatever the module does there (ends the process,
// faults in a thread of its own, hangs holding a lock, damages the heap,
// takes all memory, fails in its unloading) fails that check with how its
// runner ended, and the next check runs in a fresh runner. Runners take a
// while to start under Wine, so the next ones start while a check runs.
#pragma once

#include <deque>
#include <memory>
#include <string>

#include "checks.h"
#include "child_link.h"
#include "child_process.h"
#include "result.h"

namespace host {

class CheckRunners {
public:
    // `program` started as runners, for `planned` checks in all.
    CheckRunners(std::string program, int planned);

    // Runs the check in a fresh runner, adding its lines to run.lines as the
    // check in this process would, or its FAIL for a runner that ended
    // before it was done, or that hung (it is ended then).
    void Run(CheckRun& run, const CheckDefinition& check);

private:
    // A runner started ahead, or one started now.
    Result<std::unique_ptr<ChildProcess>> Take();
    // Starts runners for the next checks planned, so that a few wait ready.
    void StartAhead();

    std::string program_;
    int checks_left_;  // planned checks that have not taken their runner yet
    std::deque<std::unique_ptr<ChildProcess>> started_;
};

// The runner's side: takes the check the host hands it, runs it in this
// process, and sends its lines back. An Error when what it was handed is no
// check to run.
Status ServeCheck(ChildLink& link);

}  // namespace host
