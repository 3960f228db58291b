// The child's side of the board a host started it with (child_process.h):
// taking it up, keeping on it the calls the guard has in progress, a fault
// of a thread of its own that nothing handled and its memory running out,
// and the messages to and from the host. A child ends itself on a fault it
// does not handle, so no crash debugger is ever started for it, and it ends
// when the host does.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "board.h"
#include "call_guard.h"
#include "mailbox.h"
#include "result.h"

namespace host {

class ChildLink {
public:
    // Takes up the board that "--board S,W,H,P" names and removes those two
    // arguments; null, with the arguments as they were, when they name none.
    // An Error when they name one that cannot be taken up. One per process.
    static Result<ChildLink*> Join(std::vector<std::string>& arguments);

    ChildBoard& board() { return *board_; }

    // From now on the guard's calls in progress are kept on the board.
    void Watch(CallGuard& guard);
    // The same for every guard made from now on, in a child that makes a
    // host after another (a tool studying a gauge loads it afresh again and again).
    void WatchEveryGuard();
    // The host's next message; a child whose host has ended ends too.
    std::vector<uint8_t> Receive();
    // false when the message is too long for the board.
    bool Send(const std::vector<uint8_t>& message);
    // Long work in the child's own code says it goes on.
    void NoteProgress() { InterlockedIncrement(&board_->progress); }
    // The child is done and ends with `status`: said before it ends, so that
    // the host tells this end from one the module made.
    void Finish(int status);
    // The child ends for want of memory, having said so on the board.
    [[noreturn]] void EndOutOfMemory();

private:
    ChildLink() = default;

    ChildBoard* board_ = nullptr;
    HANDLE wake_child_ = nullptr, wake_host_ = nullptr, host_process_ = nullptr;
    LONG seen_down_ = 0;
    WaitHistory history_;
};

}  // namespace host
