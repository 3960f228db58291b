// NAVCOM1_ORNAK turns the BCD frequencies into text with the system's
// wsprintfA, atof and _snprintf, which run at whatever x87 precision the host
// left. Every valid word must give the same text at each precision: the
// digit 1, the word's first two digits, a point and its last two.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "radio.h"
#include "x87_precision.h"

namespace {

using namespace test;

constexpr int kValidWords = 10000;

// All four frequency texts, each shown every valid word.
class RadioTexts : public Radio {};

TEST_F(RadioTexts, EveryValidFrequencyAtEachPrecision) {
    constexpr int kTexts = 4;
    for (const Precision& precision : kPrecisions) {
        SCOPED_TRACE(precision.name);
        std::vector<std::string> shown(size_t(kValidWords) * kTexts);
        auto word_of = [](int n, int text) { return Bcd((n + text * kValidWords / kTexts) % kValidWords); };
        RunAtPrecision(precision, [&] {
            for (int n = 0; n < kValidWords; ++n) {
                for (int t = 0; t < kTexts; ++t) host.variables().SetWord(kFrequencyTokens[t], word_of(n, t));
                gauge.RefreshElements();
                for (int t = 0; t < kTexts; ++t) shown[size_t(n) * kTexts + t] = Text(kFrequencyTexts[t]);
            }
        });
        int differing = 0;
        for (int n = 0; n < kValidWords; ++n)
            for (int t = 0; t < kTexts; ++t) {
                const std::string expected = FrequencyText(word_of(n, t));
                const std::string& text = shown[size_t(n) * kTexts + t];
                if (text == expected) continue;
                if (++differing <= 5) ADD_FAILURE() << "text " << t << ": " << text << " for " << expected;
            }
        EXPECT_EQ(differing, 0);
        EXPECT_TRUE(host.faults().empty());
    }
}

}  // namespace
