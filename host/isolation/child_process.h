// A process the host starts to run a module apart from itself (a runner, or
// a tool studying a gauge), and the host's side of the board they share.
// Nothing the child does reaches the host: it may end, fault in any thread,
// hang holding any lock or run out of memory, and the host learns which,
// with the call it was in when the child could tell, and ends it. No crash
// debugger is ever started for it: the child ends itself on a fault it does
// not handle, and the host never waits on anything but the child.
#pragma once

#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "board.h"
#include "mailbox.h"
#include "result.h"

namespace host {

// Which module file the child has loaded, and where: a fault address in it
// is named with its function when the symbol file beside it tells.
struct ChildModule {
    std::string path;
    uint32_t base = 0, size = 0;
};

// How many times a child that ended before it reached the module is started.
constexpr int kChildStartsTried = 3;

class ChildProcess {
public:
    // Starts `program` (a full path) with the arguments, then "--board"
    // naming the board and its events, which only this child inherits, with
    // the host's standard input, output and error. An Error says why not.
    static Result<std::unique_ptr<ChildProcess>> Start(const std::string& program,
                                                       const std::vector<std::string>& arguments);
    ~ChildProcess();  // ends the child if it still runs
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Calls in the child running longer than this are a hang; so is the
    // child's own code standing still this long on a message. A child whose
    // own guard tells hangs (a tool studying a gauge) is given `margin` more,
    // to tell it first.
    void set_hang_seconds(double seconds, double margin = 0) {
        hang_milliseconds_ = seconds > 0 ? DWORD(seconds * 1000) : 1;
        margin_milliseconds_ = DWORD(margin * 1000);
    }
    double hang_seconds() const { return hang_milliseconds_ / 1000.0; }
    // The module the child has loaded, for naming places in it.
    void set_module(ChildModule module) { module_ = std::move(module); }
    const ChildModule& module() const { return module_; }

    // Hands the child a message: a request, whose time starts now. An Error
    // when it is too long for the board.
    Status Post(const std::vector<uint8_t>& message);
    // The same for the answer to a question the child asked in its work on
    // a request, whose time goes on.
    Status PostAnswer(const std::vector<uint8_t>& message);
    // The child's next message. An Error (kGaugeStopped) saying how the
    // child ended when it ended first, faulted in a thread of its own, or
    // hung (it is ended then): "its runner ended with exit code 5 in the
    // gauge callback, service 6".
    Result<std::vector<uint8_t>> Receive();
    // Waits for the child to be done (ChildLink::Finish) and end: the status
    // it said, or an Error (kGaugeStopped) saying how it ended otherwise, or
    // that it hung (it is ended then).
    Result<int> WaitForFinish();
    // Ends the child, if it still runs.
    void Terminate();
    bool ended() const { return ended_; }
    // The child took up its board: one that ended before it did never
    // reached the module (a system DLL that could not be loaded while Wine
    // brought its prefix up to date, say), and may be started again, up to
    // kChildStartsTried times in all.
    bool took_board() const { return board_->ready != 0; }

    // The calls the child had in progress, as it last said, in words.
    std::string CallsInProgress() const;
    DWORD id() const { return id_; }
    HANDLE handle() const { return process_; }

    ChildBoard& board() { return *board_; }

private:
    ChildProcess() = default;
    // Waits for a message, or for the child's end when `for_mail` is false:
    // true when a message came; else the child ended, or hung and was ended.
    bool Watch(bool for_mail);
    // The child has made no progress for the hang limit.
    bool Stalled();
    // Why the child is gone: an exit, a fault or its memory running out.
    Error Ending();
    Error Hung();

    HANDLE section_ = nullptr, wake_child_ = nullptr, wake_host_ = nullptr, process_ = nullptr;
    DWORD id_ = 0;
    ChildBoard* board_ = nullptr;
    LONG seen_up_ = 0;
    WaitHistory history_;
    DWORD hang_milliseconds_ = 5000;
    DWORD margin_milliseconds_ = 0;
    bool hung_ = false;
    // Progress as last seen, and when it was last seen to change.
    LONG seen_turns_ = 0, seen_progress_ = 0;
    ULONGLONG progress_at_ = 0;
    ChildModule module_;
    bool ended_ = false;
};

}  // namespace host
