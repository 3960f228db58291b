// How the two ends of a board hand each other messages: what a waiter
// watches for before it sleeps, judged by its last waits, and a message
// posted and taken in one thread, so that nothing here waits on the clock.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "board.h"
#include "mailbox.h"

namespace {

// A wake-up from sleep on an event costs up to 100 us under Wine; time-stamp
// counters tick at 1 to 4 GHz.
constexpr uint64_t kWakeUpCycles = 100 * 4000;
constexpr uint64_t kWindowFrameGapCycles = 1000 * 1000 * 1000 / 18;  // 1/18 s at 1 GHz

TEST(WaitHistory, AFreshWaiterSleepsAtOnce) { EXPECT_EQ(host::WaitHistory().WatchLimit(), 0u); }

TEST(WaitHistory, WatchesForTwiceAShortWait) {
    host::WaitHistory history;
    history.Took(1000);
    history.Took(1000);
    EXPECT_GE(history.WatchLimit(), 2000u);
}

TEST(WaitHistory, WatchesForTwiceTheLongerOfTheLastTwoWaits) {
    host::WaitHistory history;
    history.Took(300000);
    history.Took(1000);
    EXPECT_GE(history.WatchLimit(), 600000u) << "a turn that comes a little later next time is still watched for";
}

// A window draws soon after its frame, then waits for its next frame: the
// wait after the drawing is no shorter for the last one having been short.
TEST(WaitHistory, SleepsAtOnceAfterAShortWaitThatFollowedALongOne) {
    host::WaitHistory history;
    history.Took(kWindowFrameGapCycles);
    history.Took(1000);
    EXPECT_EQ(history.WatchLimit(), 0u);
}

// Five runners that all slept through a frame wake one after another, so
// each waited as long as the others' wake-ups: it must watch for the next
// frame, or all go on sleeping because the others did.
TEST(WaitHistory, WatchesAfterTheWaitOfAPanelWhoseRunnersSlept) {
    host::WaitHistory history;
    history.Took(5 * kWakeUpCycles);
    history.Took(5 * kWakeUpCycles);
    EXPECT_GT(history.WatchLimit(), 5 * kWakeUpCycles);
}

TEST(WaitHistory, SleepsAtOnceAfterTheGapBetweenAWindowsFrames) {
    host::WaitHistory history;
    history.Took(kWindowFrameGapCycles);
    history.Took(kWindowFrameGapCycles);
    EXPECT_EQ(history.WatchLimit(), 0u);
}

// A mailbox holds a megabyte: made on the heap.
struct Box {
    std::unique_ptr<host::Mailbox> box = std::make_unique<host::Mailbox>();
    HANDLE wake = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    ~Box() { CloseHandle(wake); }
};

TEST(Mailbox, APostedMessageArrivesWhole) {
    Box b;
    LONG seen = b.box->sequence;
    std::vector<uint8_t> message{1, 2, 3, 4, 5};
    ASSERT_TRUE(host::PostMail(*b.box, message.data(), message.size(), b.wake));
    host::WaitHistory history;
    EXPECT_EQ(host::WaitForMail(*b.box, seen, b.wake, nullptr, 0, history), host::MailWait::kArrived);
    ASSERT_EQ(b.box->length, message.size());
    EXPECT_EQ(std::vector<uint8_t>(b.box->bytes, b.box->bytes + b.box->length), message);
    EXPECT_EQ(b.box->waits, 0) << "a waiter that is done says it no longer waits";
}

TEST(Mailbox, NothingPostedIsASliceOver) {
    Box b;
    host::WaitHistory history;
    EXPECT_EQ(host::WaitForMail(*b.box, b.box->sequence, b.wake, nullptr, 0, history), host::MailWait::kSliceOver);
    EXPECT_EQ(b.box->waits, 0);
}

TEST(Mailbox, AMessageLongerThanTheBoxIsRefusedAndNothingSent) {
    Box b;
    LONG seen = b.box->sequence;
    std::vector<uint8_t> message(host::kMessageCapacity + 1);
    EXPECT_FALSE(host::PostMail(*b.box, message.data(), message.size(), b.wake));
    EXPECT_EQ(b.box->sequence, seen);
}

}  // namespace
