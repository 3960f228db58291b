// The text forms the strip shows and takes: frequencies as the radio shows
// them and transponder codes, with the reason when a text is refused.
#include <gtest/gtest.h>

#include "strip_values.h"

namespace {

using panelwindow::CodeText;
using panelwindow::FrequencyText;
using panelwindow::ParseCode;
using panelwindow::ParseFrequency;

struct TextCase {
    const char* text;
    std::optional<uint32_t> word;  // nullopt: refused
    const char* why_contains = "";
};

TEST(StripValues, FrequenciesTakenAsTheRadioShowsThem) {
    const TextCase cases[] = {
        {"118.30", 0x1830},
        {"121.5", 0x2150},
        {"121", 0x2100},
        {" 136.97 ", 0x3697},
        {"100.00", 0x0000},
        {"199.99", 0x9999},
        {"118.025", 0x1802, ""},  // a 25 kHz channel: its first two decimals
        {"121.725", 0x2172, ""},
        {"99.50", std::nullopt, "not a frequency"},
        {"200.00", std::nullopt, "outside 100.00 to 199.99"},
        {"018.30", std::nullopt, "outside"},
        {"118.", std::nullopt, "not a frequency"},
        {"118.3000", std::nullopt, "not a frequency"},
        {"118,30", std::nullopt, "not a frequency"},
        {"1183", std::nullopt, "not a frequency"},
        {"", std::nullopt, "not a frequency"},
        {"abc", std::nullopt, "not a frequency"},
        {"-18.30", std::nullopt, "not a frequency"},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.text);
        std::string why;
        std::optional<uint32_t> word = ParseFrequency(c.text, &why);
        EXPECT_EQ(word, c.word);
        if (!c.word) {
            EXPECT_NE(why.find(c.why_contains), std::string::npos) << why;
        }
    }
}

TEST(StripValues, CodesAreFourOctalDigits) {
    const TextCase cases[] = {
        {"7700", 0x7700}, {"0000", 0x0000}, {"4521", 0x4521}, {" 1200", 0x1200},
        {"7800", std::nullopt}, {"9", std::nullopt}, {"770", std::nullopt}, {"77000", std::nullopt},
        {"77a0", std::nullopt}, {"", std::nullopt},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.text);
        std::string why;
        EXPECT_EQ(ParseCode(c.text, &why), c.word);
        if (!c.word) {
            EXPECT_NE(why.find("four digits 0 to 7"), std::string::npos) << why;
        }
    }
}

TEST(StripValues, ShownAsTheGaugesShowThemFromTheLowSixteenBits) {
    EXPECT_EQ(FrequencyText(0x1830), "118.30");
    EXPECT_EQ(FrequencyText(0x0800), "108.00");
    EXPECT_EQ(FrequencyText(0xABCD1850), "118.50");
    EXPECT_EQ(CodeText(0x7700), "7700");
    EXPECT_EQ(CodeText(0x0012), "0012");
    EXPECT_EQ(CodeText(0xFFFF4521), "4521");
    // What is shown reads back to the same value.
    for (uint32_t word : {0x1830u, 0x2175u, 0x0000u, 0x9999u}) {
        std::string why;
        EXPECT_EQ(ParseFrequency(FrequencyText(word), &why), word);
    }
}

}  // namespace
