// Handing a message to the other side of a board, and waiting for one. A
// sleeping process costs a hundred microseconds or so to wake under Wine, far
// more than a small gauge's frame, so a waiter whose answer came quickly
// last time first watches for it, giving its processor up as it watches so
// that on a machine of two processors the side it waits for still runs; a
// long wait, such as the gap between a window's frames, costs no watching.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>

#include "board.h"

namespace host {

// How long the last waits took, for the next to judge whether to watch.
class WaitHistory {
public:
    // The time-stamp cycles to watch for: twice the last wait when it was short, else none.
    uint32_t WatchLimit() const;
    void Took(uint64_t cycles) { last_ = cycles > UINT32_MAX ? UINT32_MAX : uint32_t(cycles); }

private:
    uint32_t last_ = UINT32_MAX;
};

// Puts the message in the box and tells the other side. false, with
// nothing sent, for a message longer than the box holds.
bool PostMail(Mailbox& box, const void* message, size_t length, HANDLE wake);

enum class MailWait { kArrived, kSliceOver, kOtherEnded };

// Waits until the box's sequence is no longer `seen`: watching first as
// `history` allows, then asleep on `wake` for at most `slice_ms`. Returns
// early when `other` (a process, or null for none) ends.
MailWait WaitForMail(Mailbox& box, LONG seen, HANDLE wake, HANDLE other, DWORD slice_ms, WaitHistory& history);

}  // namespace host
