// XPDR_ORNAK's display: the hidden code carrier turns host variable 38 into
// the code cell, the four digit strings show it one element pass later, and
// no text ever runs past the host's 8-byte buffer.
#include <gtest/gtest.h>

#include <cstring>

#include "transponder_fixture.h"

namespace {

using namespace test;

class TransponderDisplay : public Transponder {
protected:
    // Two passes: the carrier, last in the chain, sets the code cell in the
    // first; the digits, earlier in the chain, show it in the second.
    void ShowCode(uint64_t raw) {
        // Writes all 64 bits of the variable, so a test can also fill the part above the code.
        host.variables().SetRaw(kCodeToken, raw);
        gauge.RefreshElements();
        gauge.RefreshElements();
    }
    // Overwrites the 32-bit flags word 0x30 bytes into an element's record in the loaded module,
    // so a test can undo what an earlier pass set there.
    void SetFlags(int chain, uint32_t flags) {
        std::memcpy(const_cast<uint8_t*>(loaded.chain(chain).base) + 0x30, &flags, 4);
    }
};

TEST_F(TransponderDisplay, Code7700ReachesTheDigitsOnePassAfterTheCarrier) {
    host.variables().SetWord(kCodeToken, 0x7700);
    gauge.RefreshElements();
    EXPECT_EQ(Text(kCarrier), "7700.00");
    EXPECT_EQ(Reading(kCarrier), 13.0);
    // The usual 0x83 with bit 30 added.
    EXPECT_EQ(Flags(kCarrier), 0x40000083u) << "carrier hidden";
    // One pass has run, so the digits' own texts would still be those of the zero cell;
    // DigitsShown gives them as the next pass leaves them.
    EXPECT_EQ(DigitsShown(), "7700");
    const double digits[4] = {7, 7, 0, 0};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(Reading(kDigits[i]), digits[i]) << "digit " << i;
        EXPECT_EQ(Flags(kDigits[i]), 0x83u) << "digit " << i << " flags";
    }
    EXPECT_TRUE(host.faults().empty());
}

TEST_F(TransponderDisplay, FirstPassAfterLoadShowsTheZeroCodeCell) {
    host.variables().SetWord(kCodeToken, 0x4321);
    // The carrier takes 4321 only after the digits have read the cell, which is still zero on a
    // fresh load.
    gauge.RefreshElements();
    for (int d : kDigits) EXPECT_EQ(Text(d), "0");
}

TEST_F(TransponderDisplay, BitsAboveTheLow16AreIgnored) {
    // The upper bits vary from none to all set. Read as doubles, the last two are NaNs, so taking
    // the variable as a real would lose the code.
    const uint64_t values[] = {0x0000000000017700, 0x00000000FFFF7700, 0x00000000ABCD7700, 0x7FF8000000007700,
                               0xFFFFFFFFFFFF7700};
    for (uint64_t raw : values) {
        SCOPED_TRACE(testing::Message() << "variable 38 = 0x" << std::hex << raw);
        // Shows another code in between; otherwise the 7700 left by the previous round would hide
        // a value that never arrived.
        ShowCode(0x1111);
        ShowCode(raw);
        EXPECT_EQ(Text(kCarrier), "7700.00");
        EXPECT_EQ(DigitsShown(), "7700");
    }
}

TEST_F(TransponderDisplay, EveryValidCodeShowsItsOwnFourDigits) {
    for (int code = 0; code <= 9999; ++code) {
        int d[4] = {code / 1000, code / 100 % 10, code / 10 % 10, code % 10};
        // One decimal digit goes into each nibble, so 4521 becomes 0x4521.
        ShowCode(uint32_t(d[0] << 12 | d[1] << 8 | d[2] << 4 | d[3]));
        for (int i = 0; i < 4; ++i) {
            ASSERT_EQ(Text(kDigits[i]), std::to_string(d[i])) << "code " << code << ", digit " << i;
            ASSERT_EQ(Reading(kDigits[i]), d[i]) << "code " << code << ", digit " << i;
        }
        // The carrier prints a number and so drops leading zeros: code 7 reads 7.00 there, while
        // the digits show 0, 0, 0 and 7.
        ASSERT_EQ(Text(kCarrier), std::to_string(code) + ".00") << "code " << code;
    }
    EXPECT_TRUE(host.faults().empty());
}

// A nibble above 9 prints as two decimal digits, so the joined number grows;
// the display is wrong but every text stays within 7 characters.
TEST_F(TransponderDisplay, NibblesAboveNineAreJoinedInDecimalAndCutToTheBuffer) {
    const struct {
        uint32_t word;
        const char* digits[4];
        double readings[4];
        const char* carrier;
    } cases[] = {
        {0x00A0, {"0", "1", "0", "0"}, {0, 1, 0, 0}, "100.00"},
        {0x000A, {"0", "0", "1", "0"}, {0, 0, 1, 0}, "10.00"},
        {0x0A0A, {"10", "0", "1", "0"}, {10, 0, 1, 0}, "10010.0"},
        {0xF000, {"15", "0", "0", "0"}, {15, 0, 0, 0}, "15000.0"},
        {0x9ABC, {"9101", "1", "1", "2"}, {9101, 1, 1, 2}, "9101112"},
        {0xA9F9, {"109", "1", "5", "9"}, {109, 1, 5, 9}, "109159."},
        {0xFFFF, {"15151", "5", "1", "5"}, {15151, 5, 1, 5}, "1515151"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "variable 38 = 0x" << std::hex << c.word);
        host.ClearLogs();
        ShowCode(c.word);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(Text(kDigits[i]), c.digits[i]) << "digit " << i;
            EXPECT_EQ(Reading(kDigits[i]), c.readings[i]) << "digit " << i;
        }
        EXPECT_EQ(Text(kCarrier), c.carrier);
        // The message is built only when the check fails, so front() is never called on an empty
        // list.
        EXPECT_TRUE(host.faults().empty()) << host.faults().front();
    }
}

TEST_F(TransponderDisplay, DigitsShowInEveryModeWithOrWithoutPower) {
    // Set once, before the loops: the code has to outlast each change of mode and power.
    ShowCode(0x4521);
    for (int mode : {kOff, kStandby, kOn, kAlt, kTest}) {
        for (double power : {0.0, 1.0}) {
            SCOPED_TRACE("mode " + std::to_string(mode) + ", power " + std::to_string(power));
            TurnTo(mode);
            Update(power, 0.0);
            EXPECT_EQ(DigitsShown(), "4521");
            for (int d : kDigits) EXPECT_EQ(Flags(d), 0x83u);
        }
    }
}

TEST_F(TransponderDisplay, CarrierHidesItselfAndTheReplyLampRaisesBit4OnEveryPass) {
    ShowCode(0x1200);
    for (int pass = 0; pass < 3; ++pass) {
        // Both flag words are put back before each pass, so bits left from the previous pass
        // cannot satisfy the checks. The lamp's 0x87 is 0x83 with 4 added.
        SetFlags(kCarrier, 0x83);
        SetFlags(kReplyLamp, 0x83);
        gauge.RefreshElements();
        EXPECT_EQ(Flags(kCarrier), 0x40000083u);
        EXPECT_EQ(Flags(kReplyLamp), 0x87u);
        EXPECT_EQ(Flags(kIdentGlass), 0x83u);
        EXPECT_EQ(Flags(kModeKnob), 0x83u);
        EXPECT_EQ(Flags(kFace), 0x83u);
    }
}

TEST_F(TransponderDisplay, ModeKnobPictureFollowsTheKnobAndTheGlassIsDarkInOff) {
    // The press is made in ON with power, where it is accepted. The counter is not updated again,
    // so it stays at 500, short of the deadline of 572, and the glass can go dark only because of
    // the mode.
    TurnTo(kOn);
    Update(1.0, 500.0);
    Press();
    for (int mode : {kTest, kAlt, kOn, kStandby, kOff}) {
        TurnTo(mode);
        Shown shown = Show();
        EXPECT_EQ(shown.mode, mode);
        EXPECT_EQ(shown.glass, mode != kOff) << "mode " << mode;
    }
}

}  // namespace
