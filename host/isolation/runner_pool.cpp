/*
 * Hands out runner processes, idle ones before new ones. StartAhead fills the idle list, Take
 * draws from its back, and Give returns a runner while there is room. The one pool serves the
 * whole process and takes no lock, so its calls must not overlap.
 */
#include "runner_pool.h"

#include "executable_folder.h"

namespace host {

namespace {

// Idle runners kept at most; more would only hold memory.
constexpr size_t kMostIdle = 8;

}  // namespace

RunnerPool& RunnerPool::Shared() {
    static RunnerPool pool;
    return pool;
}

const std::string& RunnerPool::program() {
    if (program_.empty()) program_ = ExecutableFolder() + "\\gaugerunner.exe";
    return program_;
}

void RunnerPool::StartAhead(size_t count) {
    while (idle_.size() < std::min(count, kMostIdle)) {
        Result<std::unique_ptr<ChildProcess>> started = ChildProcess::Start(program(), {});
        if (!started) return;  // Take says why
        idle_.push_back(std::move(*started));
    }
}

Result<std::unique_ptr<ChildProcess>> RunnerPool::Take() {
    while (!idle_.empty()) {
        std::unique_ptr<ChildProcess> runner = std::move(idle_.back());
        idle_.pop_back();
        // A wait of 0 only tests: WAIT_TIMEOUT means the process still runs. One that ended while
        // idle is dropped.
        if (WaitForSingleObject(runner->handle(), 0) == WAIT_TIMEOUT) return runner;
    }
    return ChildProcess::Start(program(), {});
}

void RunnerPool::Give(std::unique_ptr<ChildProcess> runner) {
    if (idle_.size() < kMostIdle && !runner->ended()) idle_.push_back(std::move(runner));
}

}  // namespace host
