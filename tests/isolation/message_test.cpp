// What a runner writes on its board is read as hostile: a read never goes
// past the message, a count the message cannot hold is refused whole, and
// a reader that ran out says so.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "message.h"

namespace {

TEST(Message, WhatIsWrittenReadsBack) {
    host::MessageWriter out;
    // The reads below must follow this order and these types, since each takes up where the one
    // before it stopped.
    out.U32(7).I32(-3).U64(0x1122334455667788ull).F64(0.5).Text("tab\there").Text("");
    host::MessageReader in(out.bytes());
    EXPECT_EQ(in.U32(), 7u);
    EXPECT_EQ(in.I32(), -3);
    EXPECT_EQ(in.U64(), 0x1122334455667788ull);
    EXPECT_EQ(in.F64(), 0.5);
    EXPECT_EQ(in.Text(), "tab\there");
    EXPECT_EQ(in.Text(), "");
    // A refused text also reads as "", so only ok() shows that the empty one was really there.
    EXPECT_TRUE(in.ok());
    EXPECT_TRUE(in.at_end());
}

TEST(Message, ReadsThatRunOutFailAndGoNoFurther) {
    const struct {
        const char* what;
        std::vector<uint8_t> bytes;
        // The last of these reads is the one that fails: with {1, 0, 0, 0} the first takes all
        // four bytes and the second finds none.
        int reads;  // of U32, the first of which the case makes bad
    } cases[] = {
        {"an empty message", {}, 1},
        {"three bytes of a word", {1, 2, 3}, 1},
        {"a word, then nothing", {1, 0, 0, 0}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        host::MessageReader in(c.bytes);
        for (int i = 0; i < c.reads; ++i) (void)in.U32();
        EXPECT_FALSE(in.ok());
        EXPECT_EQ(in.U32(), 0u) << "a failed reader reads nothing more";
    }
}

TEST(Message, ATextLongerThanWhatIsLeftIsRefused) {
    host::MessageWriter out;
    // A text is read as a U32 length and then its bytes; this length claims 1000 where 3 follow.
    out.U32(1000).Bytes("abc", 3);
    host::MessageReader in(out.bytes());
    EXPECT_EQ(in.Text(), "");
    EXPECT_FALSE(in.ok());
}

TEST(Message, ACountTheMessageCannotHoldIsRefusedWhole) {
    const struct {
        uint32_t count;
        // The fewest bytes one counted item can take: 4 items of 4 just fit in 16 bytes, 5 would
        // need 20.
        size_t smallest;
        size_t bytes_after;
        bool ok;
    } cases[] = {
        {0x7FFFFFFF, 4, 16, false}, {5, 4, 16, false}, {4, 4, 16, true}, {0, 12, 0, true}, {1, 12, 11, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        host::MessageWriter out;
        out.U32(c.count);
        std::vector<uint8_t> filler(c.bytes_after, 0);
        out.Bytes(filler.data(), filler.size());
        host::MessageReader in(out.bytes());
        uint32_t count = in.Count(c.smallest);
        EXPECT_EQ(in.ok(), c.ok);
        // A refused count comes back as 0, so a loop run up to it does nothing.
        EXPECT_EQ(count, c.ok ? c.count : 0u);
    }
}

TEST(Message, TheRestIsWhatFollowsTheOpening) {
    host::MessageWriter out;
    out.U32(1).U32(2).U32(3);
    host::MessageReader in(out.bytes());
    (void)in.U32();
    std::vector<uint8_t> rest = in.Rest();
    // Three words make 12 bytes, and the opening took 4.
    EXPECT_EQ(rest.size(), 8u);
    EXPECT_TRUE(in.at_end());
    host::MessageReader again(rest);
    EXPECT_EQ(again.U32(), 2u);
}

}  // namespace
