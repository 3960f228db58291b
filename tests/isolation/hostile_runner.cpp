// A runner that breaks its side of the board, in the one way its host's
// environment names (HOSTILE_RUNNER), to show that the host reads a
// runner's messages as hostile: each ends in the gauge stopped and named,
// never in the host faulting, hanging or believing what it was told.
#include <windows.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "child_link.h"
#include "message.h"
#include "runner_protocol.h"
#include "wide_text.h"

namespace {

using host::MessageWriter;
using host::RunnerMessage;
using host::RunnerRequest;

// A reply's opening: no sounds, faults or notices.
MessageWriter Reply() {
    MessageWriter out;
    out.U32(uint32_t(RunnerMessage::kReply)).U32(0).U32(0).U32(0);
    return out;
}

void Send(host::ChildLink& link, const MessageWriter& message) { (void)link.Send(message.bytes()); }

// The loading answered as a runner answers it, for a module it never loads.
void AnswerLoad(host::ChildLink& link) {
    MessageWriter out = Reply();
    out.Text("hostile").U32(2).U32(0x10000000).U32(0x1000);
    Send(link, out);
}

}  // namespace

int main() {
    host::Utf8Arguments utf8;
    std::vector<std::string> arguments(utf8.argv() + 1, utf8.argv() + utf8.argc());
    host::Result<host::ChildLink*> joined = host::ChildLink::Join(arguments);
    if (!joined || !*joined) return 2;
    host::ChildLink& link = **joined;
    const char* way = std::getenv("HOSTILE_RUNNER");
    std::string mode = way ? way : "";
    for (;;) {
        std::vector<uint8_t> message = link.Receive();
        host::MessageReader in(message);
        auto kind = RunnerRequest(in.U32());
        if (kind == RunnerRequest::kLoad) {
            if (mode == "truncated-load") {
                MessageWriter out;
                out.U32(uint32_t(RunnerMessage::kReply));
                Send(link, out);
            } else if (mode == "silent") {
                for (;;) Sleep(INFINITE);
            } else {
                AnswerLoad(link);
            }
            continue;
        }
        if (kind == RunnerRequest::kPlace) {
            MessageWriter out = Reply();
            out.U32(0).I32(100).I32(50);
            Send(link, out);
            continue;
        }
        if (mode == "huge-count") {
            MessageWriter out = Reply();
            out.U32(0x7FFFFFFF);
            Send(link, out);
        } else if (mode == "unknown-kind") {
            MessageWriter out;
            out.U32(77).U32(0).U32(0).U32(0);
            Send(link, out);
        } else if (mode == "long-length") {
            // Claims more than the board holds.
            host::ChildBoard& board = link.board();
            board.up.length = 0xFFFFFFFF;
            InterlockedIncrement(&board.up.sequence);
            for (;;) Sleep(INFINITE);
        } else if (mode == "exits") {
            ExitProcess(5);
        } else if (mode == "asks-forever") {
            // As if inside a call, asking the host again and again: busy, not done.
            host::ChildBoard& board = link.board();
            board.activity.depth = 1;
            InterlockedIncrement(&board.activity.turns);
            for (;;) {
                MessageWriter ask;
                ask.U32(uint32_t(RunnerMessage::kVariable)).U32(0).U32(0).U32(0).U32(146);
                Send(link, ask);
                link.Receive();
            }
        } else {
            Send(link, Reply());
        }
    }
}
