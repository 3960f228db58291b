// The display: frequency texts from the host's BCD words, the hidden bit of
// every element from the cells, and the pictures that follow the knobs.
#include <gtest/gtest.h>
#include <windows.h>

#include <cmath>
#include <cstdlib>
#include <limits>

#include "radio.h"

namespace {

using namespace test;

// The tests feed the gauge through host variables and clicks, run RefreshElements, and then read
// back each element's text, reading and flag word. SetUp only starts the gauge, so the radio is
// still switched off when a test begins, and a test that needs visible texts calls PowerUp first.
// New frequency words reach the texts at the next refresh, while the supply and the ident state
// take effect only once service 6 has run. Whole flag words are compared, so a changed bit other
// than the hidden one fails too.
constexpr uint32_t kShownFlags = 0x83 | 0x4;
// 0x40000000 is the bit Radio::Hidden tests. The texts and swap buttons keep 0x87 beneath it in
// both states, while the face and the three knob pictures are expected with 0x83, without the 0x4.
constexpr uint32_t kHiddenFlags = 0x40000000 | 0x83 | 0x4;

class RadioDisplay : public Radio {
protected:
    void SetUp() override { gauge.Start(); }

    // The arguments follow kFrequencyTokens: COM active, COM standby, NAV active, NAV standby. The
    // texts stay as they were until the next RefreshElements.
    void SetAllFrequencies(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
        const uint32_t words[] = {a, b, c, d};
        for (int i = 0; i < 4; ++i) host.variables().SetWord(kFrequencyTokens[i], words[i]);
    }
};

TEST_F(RadioDisplay, ComActive1850Shows11850) {
    PowerUp();
    host.variables().SetWord(23, 0x1850);
    gauge.RefreshElements();
    EXPECT_EQ(Text(kComActive), "118.50");
    EXPECT_EQ(Reading(kComActive), 13.0);
    EXPECT_EQ(Flags(kComActive), kShownFlags);
}

struct WordCase {
    uint64_t raw;  // the 8 bytes the host keeps
    const char* text;
};

// Only the low 16 bits of the value's low word count.
const WordCase kWordCases[] = {
    {0x0000, "100.00"},
    {0x3697, "136.97"},
    {0x0800, "108.00"},
    {0x9999, "199.99"},
    {0x12341850, "118.50"},
    {0xFFFF0000ull, "100.00"},
    {0xFFFFFFFF00001850ull, "118.50"},
    {0x7FF8000000002575ull, "125.75"},  // the bits of a NaN above the word
};

TEST_F(RadioDisplay, TextComesFromTheLowSixteenBitsOfTheLowWord) {
    PowerUp();
    for (const WordCase& c : kWordCases) {
        // SetRaw fills all eight bytes, which these cases need because they also put bits above
        // the word. 0x12341850 has 0x1850 in its low 16 bits, so the digits 1, 8, 5, 0 give
        // 118.50.
        for (int i = 0; i < 4; ++i) host.variables().SetRaw(kFrequencyTokens[i], c.raw);
        gauge.RefreshElements();
        for (Element e : kFrequencyTexts) EXPECT_EQ(Text(e), c.text) << std::hex << c.raw << " in element " << e;
    }
}

// All 10,000 valid words, each string seeing every one, in a different order.
TEST_F(RadioDisplay, EveryValidWordShowsItsOwnFrequency) {
    PowerUp();
    for (int n = 0; n < 10000; ++n) {
        // Each formula is a permutation of 0 to 9999; the last is one because 7 shares no factor
        // with 10000. For n = 1 the four numbers are 1, 2501, 9998 and 1241, so a text that took
        // its neighbour's variable would show up.
        int numbers[4] = {n, (n + 2500) % 10000, 9999 - n, (n * 7 + 1234) % 10000};
        SetAllFrequencies(Bcd(numbers[0]), Bcd(numbers[1]), Bcd(numbers[2]), Bcd(numbers[3]));
        gauge.RefreshElements();
        for (int i = 0; i < 4; ++i) {
            ASSERT_EQ(Text(kFrequencyTexts[i]), FrequencyText(Bcd(numbers[i])))
                << "word " << std::hex << Bcd(numbers[i]) << " in element " << kFrequencyTexts[i];
            ASSERT_EQ(Reading(kFrequencyTexts[i]), 13.0);
        }
    }
    EXPECT_TRUE(host.faults().empty());
}

TEST_F(RadioDisplay, HiddenWhileNotWorkingAndTheTextsStillFollow) {
    // Nothing has switched the radio on yet, so every pass of this loop sees hidden elements whose
    // texts must change all the same.
    for (int n : {0, 1850, 3697, 9999}) {
        SetAllFrequencies(Bcd(n), Bcd(9999 - n), Bcd(n), Bcd(9999 - n));
        gauge.RefreshElements();
        for (Element e : {kComActive, kComStandby, kNavActive, kNavStandby, kComSwap, kNavSwap})
            EXPECT_EQ(Flags(e), kHiddenFlags) << "element " << e;
        EXPECT_EQ(Text(kComActive), FrequencyText(Bcd(n)));
        EXPECT_EQ(Text(kComStandby), FrequencyText(Bcd(9999 - n)));
        EXPECT_EQ(Reading(kNavActive), 13.0);
    }
    // Shown again, already current, the moment the radio works.
    PowerUp();
    // No refresh is needed here, because PowerUp ends with Working, which runs one.
    for (Element e : {kComActive, kComStandby, kNavActive, kNavStandby, kComSwap, kNavSwap})
        EXPECT_EQ(Flags(e), kShownFlags) << "element " << e;
    // The last pass had n = 9999, which left NAV standby with Bcd(0), shown as 100.00.
    EXPECT_EQ(Text(kNavStandby), FrequencyText(Bcd(0)));
}

// The expected texts reflect two limits: two characters after the point, then seven in all. 0xFAFA
// gives 1, 15, 10, the point and 1510; the first limit leaves 11510.15 and the second 11510.1.
struct OverlongCase {
    uint32_t word;
    const char* text;
};

// Nibbles above 9 print as two digits: wrong, but never past the host's buffer.
const OverlongCase kOverlongCases[] = {
    {0x1A00, "1110.00"}, {0xA000, "1100.00"}, {0x0F00, "1015.00"}, {0x00FF, "100.15"},  // 100.1515
    {0xFF00, "11515.0"},                                                                // 11515.00, cut
    {0xFFFF, "11515.1"},                                                                // 11515.15, cut
    {0xFAFA, "11510.1"},
};

TEST_F(RadioDisplay, NibblesAboveNineAreCutToTheBuffer) {
    PowerUp();
    for (const OverlongCase& c : kOverlongCases) {
        SetAllFrequencies(c.word, c.word, c.word, c.word);
        gauge.RefreshElements();
        for (Element e : kFrequencyTexts) EXPECT_EQ(Text(e), c.text) << std::hex << c.word;
    }
    // The streamed message is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(host.faults().empty()) << host.faults().front();
}

TEST_F(RadioDisplay, NoWordOverrunsTheBuffer) {
    // Each refresh covers four neighbouring words, one per text, so 16,384 passes reach all
    // 65,536. The last pass starts at 0xFFFC and ends at 0xFFFF. The radio stays off, as the texts
    // are written even while hidden.
    for (uint32_t word = 0; word < 0x10000; word += 4) {
        SetAllFrequencies(word, word + 1, word + 2, word + 3);
        gauge.RefreshElements();
        for (int i = 0; i < 4; ++i)
            ASSERT_EQ(Text(kFrequencyTexts[i]), ShownFrequency(word + i)) << "word " << std::hex << word + i;
        ASSERT_TRUE(host.faults().empty()) << "word " << std::hex << word << ": " << host.faults().front();
    }
}

struct Situation {
    const char* name;
    bool switch_on;
    double supply;
    bool serviced;  // service 6 after the click
    bool works;
};

// What the user sees in each power situation.
const Situation kSituations[] = {
    {"switch off, supply present", false, 1.0, true, false},
    {"switch on, no supply", true, 0.0, true, false},
    {"switch on, not yet serviced", true, 1.0, false, false},
    {"working", true, 1.0, true, true},
};

TEST_F(RadioDisplay, PowerSituations) {
    for (const Situation& s : kSituations) {
        SCOPED_TRACE(s.name);
        // All rows share one loaded module, so the switch may still be on from the row before.
        // SwitchedOn reads it from the knob picture, and the click returns it to off.
        if (SwitchedOn()) Click(kPowerLeft);
        Supply(s.supply);
        // This service runs with the switch off, so the radio is not working before the row's own
        // click. Without it, a working state left by an earlier row could pass for the effect of
        // the click.
        gauge.Service(6);
        if (s.switch_on) Click(kPowerRight);
        if (s.serviced) gauge.Service(6);
        gauge.RefreshElements();
        for (Element e : {kComActive, kComStandby, kNavActive, kNavStandby, kComSwap, kNavSwap})
            EXPECT_EQ(Flags(e), s.works ? kShownFlags : kHiddenFlags) << "element " << e;
        EXPECT_EQ(Flags(kPowerKnobOff), s.switch_on ? 0x40000083u : 0x83u)
            << "the knob picture follows the switch alone";
        EXPECT_EQ(Flags(kKnob25kPulled), 0x40000083u);
        EXPECT_EQ(Flags(kIdentKnobPulled), 0x40000083u);
        EXPECT_EQ(Flags(kFace), 0x83u);
    }
}

TEST_F(RadioDisplay, Knob25kPictureFollowsThePullInEveryPowerState) {
    // The unpowered pass has to come first, since nothing here switches the radio off again. The
    // two clicks in each pass leave the knob pushed in for the next.
    for (bool working : {false, true}) {
        if (working) PowerUp();
        Click(kPull25k);
        gauge.RefreshElements();
        EXPECT_EQ(Flags(kKnob25kPulled), 0x83u);
        Click(kPull25k);
        gauge.RefreshElements();
        EXPECT_EQ(Flags(kKnob25kPulled), 0x40000083u);
    }
}

struct IdentCase {
    double value;
    bool pulled;
};

// The picture shows when the value truncates to 1, so 1.999 counts while 0.99 and 2.0 do not.
// 4294967297.0 is 2^32 + 1: its low 32 bits are 1, and a conversion that kept only those would
// show the knob pulled.
const IdentCase kIdentCases[] = {
    {1.0, true},           {1.5, true},           {1.999, true},
    {2.0, false},          {0.99, false},         {0.0, false},
    {-1.0, false},         {std::nan(""), false}, {std::numeric_limits<double>::infinity(), false},
    {4294967297.0, false},
};

TEST_F(RadioDisplay, IdentPictureFollowsTheLastLookedUpIdentState) {
    for (bool working : {false, true}) {
        if (working) PowerUp();
        for (const IdentCase& c : kIdentCases) {
            SCOPED_TRACE("877 = " + std::to_string(c.value));
            IdentState(c.value);
            gauge.Service(6);
            gauge.RefreshElements();
            EXPECT_EQ(Flags(kIdentKnobPulled), c.pulled ? 0x83u : 0x40000083u);
        }
    }
    // The value changes, but the picture waits for the lookup at service 6.
    IdentState(1.0);
    // The last case left the picture hidden, so it must still be hidden here although 877 already
    // holds 1.0.
    gauge.RefreshElements();
    EXPECT_TRUE(Hidden(kIdentKnobPulled));
    gauge.Service(6);
    gauge.RefreshElements();
    EXPECT_FALSE(Hidden(kIdentKnobPulled));
}

// Icons select their first image: they return their source's value, which
// names no variable and stays 0, whatever the state.
TEST_F(RadioDisplay, IconsReturnTheirSourceValue) {
    const Element icons[] = {kComSwap, kNavSwap, kPowerKnobOff, kKnob25kPulled, kIdentKnobPulled};
    for (bool working : {false, true}) {
        if (working) {
            PowerUp();
            Click(kPull25k);
            IdentState(1.0);
            gauge.Service(6);
        }
        gauge.RefreshElements();
        for (Element e : icons) EXPECT_EQ(Reading(e), 0.0) << "element " << e;
    }
    // What the source holds is what comes back.
    for (Element e : icons) {
        double value = 1.0;
        // The source starts at 0x3c and its value is the double 12 bytes in, at 0x48. With no
        // variable to look up, the refresh leaves the written 1.0 in place.
        std::memcpy(const_cast<uint8_t*>(loaded.chain(e).base) + 0x3c + 12, &value, 8);
    }
    gauge.RefreshElements();
    for (Element e : icons) EXPECT_EQ(Reading(e), 1.0) << "element " << e;
}

}  // namespace
