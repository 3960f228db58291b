#include "check_runners.h"

#include <algorithm>

#include "check_wire.h"

namespace host {

namespace {

// Runners started ahead of the one a check runs in: the next check's is
// ready when it is due, and no more crowd the processors the check is timed on.
constexpr size_t kStartedAhead = 2;

// The margin a runner has over the hang limit: its own guard tells a hang of
// the gauge's first, with the call, and the check goes on to its verdict.
// Only a runner stuck for longer (in the host's own code, waiting for a lock
// the module holds, say) is ended.
constexpr double kCheckingMarginSeconds = 3;

}  // namespace

CheckRunners::CheckRunners(std::string program, int planned) : program_(std::move(program)), checks_left_(planned) {}

Result<std::unique_ptr<ChildProcess>> CheckRunners::Take() {
    --checks_left_;
    if (started_.empty()) return ChildProcess::Start(program_, {"--check-runner"});
    std::unique_ptr<ChildProcess> runner = std::move(started_.front());
    started_.pop_front();
    return runner;
}

void CheckRunners::StartAhead() {
    while (started_.size() < std::min(size_t(std::max(checks_left_, 0)), kStartedAhead)) {
        Result<std::unique_ptr<ChildProcess>> started = ChildProcess::Start(program_, {"--check-runner"});
        if (!started) return;  // the next check starts its own, and says why when it cannot
        started_.push_back(std::move(*started));
    }
}

void CheckRunners::Run(CheckRun& run, const CheckDefinition& check) {
    std::unique_ptr<ChildProcess> runner;
    Result<std::vector<uint8_t>> answer = Failure("no runner was tried");
    // A runner that ends before it has taken its check ran none of the
    // module's code (see took_board): another takes the check.
    for (int tried = 1; tried <= kChildStartsTried; ++tried) {
        Result<std::unique_ptr<ChildProcess>> taken = Take();
        if (!taken) return Fail(run, check, "its runner could not be started: " + taken.message());
        runner = std::move(*taken);
        runner->set_hang_seconds(run.settings.hang_seconds, kCheckingMarginSeconds);
        if (Status posted = runner->Post(WriteAssignment({check.name, run.settings, run.failed})); !posted)
            return Fail(run, check, "its runner could not be handed the check: " + posted.message());
        // Starting a process takes Wine a while even before it runs: the next
        // checks' runners start while this check runs, not before it.
        StartAhead();
        answer = runner->Receive();
        if (answer || runner->board().progress != 0) break;
        ++checks_left_;  // the check still wants a runner
    }
    if (!answer) return FailStopped(run, check, "", answer.message());
    Result<std::vector<CheckLine>> lines = ReadCheckLines(*answer, check);
    if (!lines) return Fail(run, check, "its runner's answer cannot be read: " + lines.message());
    size_t first = run.lines.size();
    for (CheckLine& line : *lines) {
        if (line.result == CheckLine::kFail) run.failed.insert(check.name);
        run.lines.push_back(std::move(line));
    }
    // Ending badly after its lines (a thread the module left faulting, say)
    // fails the check too, as does an allocation of the host's that failed.
    Result<int> finished = runner->WaitForFinish();
    if (!finished) return FailStoppedAfter(run, check, first, finished.message());
    if (runner->board().memory_exhausted) FailStoppedAfter(run, check, first, "its runner ran out of memory");
}

Status ServeCheck(ChildLink& link) {
    link.WatchEveryGuard();
    Result<CheckAssignment> assignment = ReadAssignment(link.Receive());
    if (!assignment) return std::move(assignment).error();
    CheckRun run(assignment->settings);
    run.failed = assignment->failed;
    RunCheck(run, *FindCheck(assignment->check));
    if (!link.Send(WriteCheckLines(run.lines))) return Failure("the check's lines are too long for the board");
    return {};
}

}  // namespace host
