#include "mailbox.h"

#include <intrin.h>

#include <algorithm>
#include <cstring>

namespace host {

namespace {

// 1 to 2.5 ms at today's clock rates, and only a wait under half that is
// watched for: a panel whose runners have fallen asleep pays a wake-up for
// each runner in every frame, several hundred microseconds for five, so each
// runner's wait is as long as the others' wake-ups, and runners that watched
// only after a wait shorter than that would go on sleeping because the
// others did. The gap between a window's frames is far longer still.
constexpr uint32_t kMostWatchCycles = 1u << 22;
constexpr uint32_t kWatchSlackCycles = 1u << 12;
// Watched this many times with the processor kept, then given up at each look.
constexpr int kKeptLooks = 64;

bool Arrived(const Mailbox& box, LONG seen) { return box.sequence != seen; }

}  // namespace

uint32_t WaitHistory::WatchLimit() const {
    uint32_t longer = std::max(last_, before_last_);
    return longer < kMostWatchCycles / 2 ? 2 * longer + kWatchSlackCycles : 0;
}

bool PostMail(Mailbox& box, const void* message, size_t length, HANDLE wake) {
    if (length > sizeof box.bytes) return false;
    std::memcpy(box.bytes, message, length);
    box.length = uint32_t(length);
    InterlockedIncrement(&box.sequence);  // a full barrier: the message is whole before it counts
    if (InterlockedCompareExchange(&box.waits, 0, 0)) SetEvent(wake);
    return true;
}

MailWait WaitForMail(Mailbox& box, LONG seen, HANDLE wake, HANDLE other, DWORD slice_ms, WaitHistory& history) {
    uint64_t start = __rdtsc();
    uint32_t limit = history.WatchLimit();
    for (int look = 0; !Arrived(box, seen) && __rdtsc() - start < limit; ++look) {
        if (look < kKeptLooks)
            YieldProcessor();
        else
            SwitchToThread();
    }
    if (Arrived(box, seen)) {
        history.Took(__rdtsc() - start);
        return MailWait::kArrived;
    }
    InterlockedExchange(&box.waits, 1);
    MailWait result = MailWait::kSliceOver;
    if (Arrived(box, seen)) {
        result = MailWait::kArrived;
    } else {
        HANDLE handles[] = {wake, other};
        DWORD woken = WaitForMultipleObjects(other ? 2 : 1, handles, FALSE, slice_ms);
        if (Arrived(box, seen))
            result = MailWait::kArrived;
        else if (woken == WAIT_OBJECT_0 + 1)
            result = MailWait::kOtherEnded;
    }
    InterlockedExchange(&box.waits, 0);
    if (result == MailWait::kArrived) history.Took(__rdtsc() - start);
    return result;
}

}  // namespace host
