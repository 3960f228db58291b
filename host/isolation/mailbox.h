// Handing a message to the other side of a board, and waiting for one. A
// sleeping process costs a hundred microseconds or so to wake under Wine, far
// more than a small gauge's frame, so a waiter whose answers came quickly
// the last two times first watches for it, giving its processor up as it
// watches so that on a machine of two processors the side it waits for
// still runs; a long wait, such as the gap between a window's frames, costs
// no watching, nor does the short one after it.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>

#include "board.h"

namespace host {

// How long the last waits took, for the next to judge whether to watch.
class WaitHistory {
public:
    // The time-stamp cycles to watch for: twice the longer of the last two
    // waits when that was short, else none. Two, so that a runner whose turn
    // comes a little later from frame to frame is still watching for it, and
    // a rhythm of a short wait and a long one, as a window's drawing and its
    // next frame, watches for neither.
    uint32_t WatchLimit() const;
    void Took(uint64_t cycles) {
        before_last_ = last_;
        last_ = cycles > UINT32_MAX ? UINT32_MAX : uint32_t(cycles);
    }

private:
    uint32_t last_ = UINT32_MAX, before_last_ = UINT32_MAX;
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
