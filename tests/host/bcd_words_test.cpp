// The BCD words the radios and the transponder carry: the edges of each
// conversion, in both directions where there are two.
#include <gtest/gtest.h>

#include "bcd_words.h"

namespace {

using namespace host::bcd;

struct CodeCase {
    int code;
    uint32_t word;
    const char* text;
};

TEST(Bcd, CodesAreTheirDigits) {
    const CodeCase cases[] = {
        {0, 0x0000, "0000"},    {12, 0x0012, "0012"},   {1200, 0x1200, "1200"},
        {7700, 0x7700, "7700"}, {7777, 0x7777, "7777"},
    };
    for (const CodeCase& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(CodeWord(c.code), c.word);
        EXPECT_EQ(CodeText(c.word), c.text);
        EXPECT_TRUE(IsCode(c.code));
    }
    for (int not_a_code : {8, 80, 800, 8000, 7778, 9999, -1, 10000}) EXPECT_FALSE(IsCode(not_a_code)) << not_a_code;
    // Only the low 16 bits are the code; a nibble above 9 shows as it is.
    EXPECT_EQ(CodeText(0xFFFF4521), "4521");
    EXPECT_EQ(CodeText(0x00A1), "00101");
}

struct FrequencyCase {
    uint32_t word;
    int khz;
    const char* text;
};

TEST(Bcd, FrequenciesAreTheirDigitsAfterTheLeadingOne) {
    const FrequencyCase cases[] = {
        {0x0000, 100000, "100.00"}, {0x0800, 108000, "108.00"}, {0x1795, 117950, "117.95"}, {0x1800, 118000, "118.00"},
        {0x1802, 118020, "118.02"}, {0x2150, 121500, "121.50"}, {0x3697, 136970, "136.97"}, {0x9999, 199990, "199.99"},
    };
    for (const FrequencyCase& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(FrequencyKhz(c.word), c.khz);
        EXPECT_EQ(FrequencyWord(c.khz), c.word);
        EXPECT_EQ(FrequencyText(c.word), c.text);
    }
    // A third decimal is dropped, as the radio carries it; the high bits are not the frequency.
    EXPECT_EQ(FrequencyWord(121725), 0x2172u);
    EXPECT_EQ(FrequencyWord(136975), 0x3697u);
    EXPECT_EQ(FrequencyText(0xABCD1850), "118.50");
    EXPECT_EQ(FrequencyKhz(0xABCD1850), 118500);
}

TEST(Bcd, DigitsAreReplacedOneAtATime) {
    EXPECT_EQ(Digit(0x1234, 0), 4);
    EXPECT_EQ(Digit(0x1234, 3), 1);
    EXPECT_EQ(Digit(0xF000, 3), 15);
    EXPECT_EQ(WithDigit(0x1234, 3, 7), 0x7234u);
    EXPECT_EQ(WithDigit(0xABCD0456, 0, 0), 0xABCD0450u);
    EXPECT_EQ(WithLowWord(0xABCD1234, 0x5678), 0xABCD5678u);
    EXPECT_EQ(WithLowWord(0, 0xFFFF5678), 0x5678u);
}

struct ChannelCase {
    int khz;
    int step;
    int channel;
};

TEST(Bcd, TwoDecimalsStandForTheChannelTheyBegin) {
    const ChannelCase cases[] = {
        {118000, 25, 118000}, {118020, 25, 118025}, {118050, 25, 118050}, {118070, 25, 118075},
        {118970, 25, 118975}, {118975, 25, 118975}, {117950, 50, 117950}, {117940, 50, 117950},
        {0, 25, 0},           {20, 25, 25},         {970, 25, 975},       {990, 50, 1000},
    };
    for (const ChannelCase& c : cases)
        EXPECT_EQ(ChannelKhz(c.khz, c.step), c.channel) << c.khz << " on a " << c.step << " kHz band";
}

}  // namespace
