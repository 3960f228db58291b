// The text forms the strip shows and takes: frequencies as the radio shows
// them and transponder codes, with the reason when a text is refused.
#include <gtest/gtest.h>

#include "strip_values.h"

namespace {

using panelwindow::CodeText;
using panelwindow::FrequencyText;
using panelwindow::ParseCode;
using panelwindow::ParseFrequency;

// One text to parse and what should come of it: either the packed value, or a refusal together
// with words the reason must contain.
struct TextCase {
    const char* text;
    // Optional rather than a reserved number, because zero is a real result: the code "0000" is
    // taken and gives 0x0000.
    std::optional<uint32_t> word;  // nullopt: refused
    // Read only when word is nullopt, so the rows for accepted texts leave it out.
    const char* why_contains = "";
};

// The packed word has one decimal digit in each hex digit, without the leading 1 and the third
// decimal: 118.30 becomes 0x1830 and 121.725 becomes 0x2172. Since the third decimal is dropped,
// 121.72 and 121.725 must give the same word, while 121.720 with its explicit zero is refused as
// off the channel grid.
TEST(StripValues, FrequenciesTakenAsTheRadioShowsThemWithinTheirBand) {
    const struct {
        const host::RadioBand& band;
        TextCase text;
    } cases[] = {
        {host::kComBand, {"118.30", 0x1830}},
        {host::kComBand, {"121.5", 0x2150}},
        {host::kComBand, {"121", 0x2100}},
        {host::kComBand, {" 136.97 ", 0x3697}},
        {host::kComBand, {"118.000", 0x1800}},
        {host::kComBand, {"136.975", 0x3697}},  // a 25 kHz channel: its first two decimals
        {host::kComBand, {"118.025", 0x1802}},
        {host::kComBand, {"121.725", 0x2172}},
        {host::kComBand, {"136.98", std::nullopt, "'136.98' is outside the COM band, 118.000 to 136.975 MHz"}},
        {host::kComBand, {"117.975", std::nullopt, "outside the COM band"}},
        {host::kComBand, {"108.00", std::nullopt, "outside the COM band"}},
        {host::kComBand, {"250.00", std::nullopt, "outside the COM band"}},
        {host::kNavBand, {"108.00", 0x0800}},
        {host::kNavBand, {"117.95", 0x1795}},
        {host::kNavBand, {"113.3", 0x1330}},
        {host::kNavBand, {"117.96", std::nullopt, "'117.96' is outside the NAV band, 108.00 to 117.95 MHz"}},
        {host::kNavBand, {"107.95", std::nullopt, "outside the NAV band"}},
        {host::kNavBand, {"118.00", std::nullopt, "outside the NAV band"}},
        {host::kNavBand, {"018.30", std::nullopt, "outside the NAV band"}},
        {host::kComBand, {"99.50", std::nullopt, "not a frequency"}},
        {host::kComBand, {"118.", std::nullopt, "not a frequency"}},
        {host::kComBand, {"118.3000", std::nullopt, "not a frequency"}},
        {host::kComBand, {"118,30", std::nullopt, "not a frequency"}},
        {host::kComBand, {"1183", std::nullopt, "not a frequency"}},
        {host::kComBand, {"", std::nullopt, "not a frequency"}},
        {host::kComBand, {"abc", std::nullopt, "not a frequency"}},
        {host::kNavBand, {"-18.30", std::nullopt, "not a frequency"}},
        // Channels: COM every 25 kHz, shown with two decimals (121.72 is 121.725); NAV every 50 kHz.
        {host::kComBand, {"121.72", 0x2172}},
        {host::kComBand, {"121.775", 0x2177}},
        {host::kComBand,
         {"121.71", std::nullopt,
          "'121.71' is not a COM channel: COM tunes in 25 kHz steps; the nearest are 121.700 and 121.725"}},
        {host::kComBand, {"121.720", std::nullopt, "the nearest are 121.700 and 121.725"}},
        {host::kComBand, {"136.99", std::nullopt, "outside the COM band"}},
        {host::kComBand, {"118.001", std::nullopt, "not a COM channel"}},
        {host::kNavBand, {"110.05", 0x1005}},
        {host::kNavBand,
         {"108.02", std::nullopt,
          "'108.02' is not a NAV channel: NAV tunes in 50 kHz steps; the nearest are 108.00 and 108.05"}},
        {host::kNavBand, {"108.025", std::nullopt, "not a NAV channel"}},
        {host::kNavBand, {"117.9", 0x1790}},
    };
    // The checks are EXPECT, not ASSERT, so one failing row does not hide the rows after it.
    for (const auto& c : cases) {
        // The band belongs in the trace because the same text can go both ways: "108.00" is
        // refused for COM and gives 0x0800 for NAV.
        SCOPED_TRACE(std::string(c.band.name) + " " + c.text.text);
        // A fresh string for each row, so that a reason left by an earlier refusal cannot satisfy
        // a later one.
        std::string why;
        std::optional<uint32_t> word = ParseFrequency(c.text.text, c.band, &why);
        EXPECT_EQ(word, c.text.word);
        if (!c.text.word) {
            EXPECT_NE(why.find(c.text.why_contains), std::string::npos) << why;
        }
    }
}

// Each octal digit fills one hex digit, so "7700" gives 0x7700. A leading space is accepted, but
// the length must be exactly four and an 8 is refused.
TEST(StripValues, CodesAreFourOctalDigits) {
    const TextCase cases[] = {
        {"7700", 0x7700},       {"0000", 0x0000},    {"4521", 0x4521},      {" 1200", 0x1200},
        {"7800", std::nullopt}, {"9", std::nullopt}, {"770", std::nullopt}, {"77000", std::nullopt},
        {"77a0", std::nullopt}, {"", std::nullopt},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.text);
        std::string why;
        EXPECT_EQ(ParseCode(c.text, &why), c.word);
        if (!c.word) {
            // The same wording is expected whether the length or a digit was wrong.
            EXPECT_NE(why.find("four digits 0 to 7"), std::string::npos) << why;
        }
    }
}

// The upper half of the word must not reach the text: 0xABCD1850 shows as 118.50. Leading zeros
// stay, so 0x0012 shows as 0012.
TEST(StripValues, ShownAsTheGaugesShowThemFromTheLowSixteenBits) {
    EXPECT_EQ(FrequencyText(0x1830), "118.30");
    EXPECT_EQ(FrequencyText(0x0800), "108.00");
    EXPECT_EQ(FrequencyText(0xABCD1850), "118.50");
    EXPECT_EQ(CodeText(0x7700), "7700");
    EXPECT_EQ(CodeText(0x0012), "0012");
    EXPECT_EQ(CodeText(0xFFFF4521), "4521");
    // What is shown reads back to the same value.
    for (uint32_t word : {0x1830u, 0x2175u, 0x3697u}) {
        std::string why;
        // The two directions must agree even where the text is shortened: 0x3697 shows as 136.97,
        // which has to be taken as channel 136.975 to come back as 0x3697.
        EXPECT_EQ(ParseFrequency(FrequencyText(word), host::kComBand, &why), word);
    }
}

}  // namespace
