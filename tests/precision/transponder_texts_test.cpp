// XPDR_ORNAK turns the BCD code into text with the system's wsprintfA, atof
// and _snprintf, which run at whatever x87 precision the host left. Every
// valid code must give the same texts and transponder code at each
// precision: the ones its digits spell.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bcd.h"
#include "transponder_fixture.h"
#include "x87_precision.h"

namespace {

using namespace test;

constexpr int kValidWords = 10000;

// 0 to 9999 as four digits.
std::string Spelled(int n) { return std::to_string(10000 + n).substr(1); }

// The carrier's text and the four digits, which show the code the carrier
// read one element pass earlier.
class TransponderTexts : public Transponder {};

TEST_F(TransponderTexts, EveryValidCodeAtEachPrecision) {
    for (const Precision& precision : kPrecisions) {
        SCOPED_TRACE(precision.name);
        std::vector<std::string> carrier(kValidWords), digits(kValidWords);
        std::vector<double> code(kValidWords);
        RunAtPrecision(precision, [&] {
            for (int n = 0; n <= kValidWords; ++n) {
                host.variables().SetWord(kCodeToken, Bcd(n % kValidWords));
                gauge.RefreshElements();
                if (n < kValidWords) carrier[n] = Text(kCarrier);
                if (n == 0) continue;
                for (int d : kDigits) digits[n - 1] += Text(d);
                code[n - 1] =
                    Reading(kThousands) * 1000 + Reading(kHundreds) * 100 + Reading(kTens) * 10 + Reading(kOnes);
            }
        });
        int differing = 0;
        for (int n = 0; n < kValidWords; ++n) {
            const std::string spelled = Spelled(n);
            if (carrier[n] == std::to_string(n) + ".00" && digits[n] == spelled && code[n] == n) continue;
            if (++differing <= 5)
                ADD_FAILURE() << "code " << spelled << ": carrier " << carrier[n] << ", digits " << digits[n]
                              << ", code " << code[n];
        }
        EXPECT_EQ(differing, 0);
        EXPECT_TRUE(host.faults().empty());
    }
}

}  // namespace
