// Long random runs of services, clicks anywhere on the face and host values,
// compared after every step with the reference model of the transponder
// (tests/support), written apart from the module's code.
#include <gtest/gtest.h>

#include <limits>
#include <random>
#include <string>

#include "transponder_fixture.h"

namespace {

using namespace test;

// The child area a click at (x, y) reaches: the first in list order whose box holds it.
int AreaHit(int x, int y) {
    for (int area = kModeRight; area <= kKnob4Right; ++area) {
        const AreaBox& b = kAreaBoxes[area];
        // The box is half open: with x 10 and width 5 it holds 10 to 14, and 15 is already
        // outside.
        if (x >= b.x && x < b.x + b.width && y >= b.y && y < b.y + b.height) return area;
    }
    return -1;
}

// Feeds one random stream to the module and the model. Power, counter and replies changed by a
// step wait in the members until the next Service hands them to both, so clicks in between work on
// older values.
class RandomRun {
public:
    explicit RandomRun(uint32_t seed) : random_(seed) {}

    void Step() {
        int choice = Pick(0, 99);
        if (choice < 8) {
            // 0.99 truncates to 0 and clears the IDENT state, 1.5 truncates to 1; with 2, -1 or
            // NaN a press in ON lights the glass but starts no period.
            const double powers[] = {1, 1, 1, 0, 0.99, 1.5, 2, -1, std::numeric_limits<double>::quiet_NaN()};
            power_ = powers[Pick(0, 8)];
        } else if (choice < 14) {
            replies_ = Pick(0, 3) == 0 ? Pick(-4000, 4000) / 8.0 : Pick(-50, 50);
        } else if (choice < 18) {
            SetCode();
        } else if (choice < 20) {
            // Off the one-count walk: fractions, steps back, jumps past a
            // deadline, fresh starts, now and then beyond 32 bits, and often
            // to just short of the running period's deadline.
            const double jumps[] = {0.5, -1, 72};
            // 5, 6 and 7 reach the last branch. From one below the deadline a two-count step jumps
            // past it, and the model stays armed, as it tests for equality.
            int jump = Pick(0, 7);
            if (jump < 3)
                counter_ += jumps[jump];
            else if (jump == 3)
                counter_ = Pick(-100, 1000);
            else if (jump == 4)
                counter_ = 3e9;
            else
                counter_ = model_.deadline - Pick(1, 3);
        } else if (choice < 50) {
            // The counter mostly advances one count per service, now and then two.
            counter_ += Pick(0, 9) == 0 ? 2 : 1;
            Service(6);
        } else if (choice < 52) {
            Service(Pick(0, 3) == 0 ? 10 : Pick(-3, 20));
        } else if (choice < 80) {
            Click();
        } else {
            Compare();
        }
    }

    void Compare() {
        // ElementPass replaces the model's code cell, so it must run once per Show. A word set
        // since the last pass appears in the carrier's text now and on the digits in the next
        // pass.
        TransponderModel::Pass expected = model_.ElementPass(t_.host.variables().Word(kCodeToken));
        Shown shown = t_.Show();
        ASSERT_EQ(shown, (Shown{model_.KnobShown(), model_.GlassLit(), model_.LampLit()}));
        for (int i = 0; i < 4; ++i) {
            ASSERT_EQ(t_.Text(kDigits[i]), expected.digits[i]) << "digit " << i;
            ASSERT_EQ(t_.Reading(kDigits[i]), double(expected.readings[i])) << "digit " << i;
        }
        ASSERT_EQ(t_.Text(kCarrier), expected.carrier);
        ASSERT_EQ(t_.Reading(kCarrier), 13.0);
        ASSERT_TRUE(t_.host.faults().empty()) << t_.host.faults().front();
    }

private:
    int Pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }

    void SetCode() {
        uint32_t word;
        if (Pick(0, 4) == 0) {
            // Nibbles above 9 are allowed here. The model writes each in decimal, so 0x1A2B joins
            // to 110211 and the digits read 110, 2, 1, 1.
            word = uint32_t(Pick(0, 0xFFFF));
        } else {
            word = uint32_t(Pick(0, 9) << 12 | Pick(0, 9) << 8 | Pick(0, 9) << 4 | Pick(0, 9));
        }
        // Noise above the low 16 bits, which the model ignores. The casts come before the shifts
        // because an int cannot be shifted by 48.
        uint64_t high = uint64_t(Pick(0, 0xFFFF)) << 48 | uint64_t(Pick(0, 0xFFFF)) << 16;
        t_.host.variables().SetRaw(kCodeToken, high | word);
    }

    void Service(int32_t number) {
        t_.Inputs(power_, counter_, replies_);
        t_.host.ClearLogs();
        t_.gauge.Service(number);
        model_.Service(number, power_, counter_, replies_);
        // The log was cleared after the inputs were set, so the count covers this service alone.
        ASSERT_EQ(t_.host.calls().size(), number == 6 ? 3u : 0u) << "service " << number;
    }

    void Click() {
        int x, y;
        if (Pick(0, 2) == 0) {
            x = Pick(0, kFaceWidth - 1);
            y = Pick(0, kFaceHeight - 1);
        } else {
            const AreaBox& b = kAreaBoxes[Pick(kModeRight, kKnob4Right)];
            // Pick includes both ends, so the range runs from one pixel before the box to the
            // first one past it, and both edges get tried.
            x = Pick(b.x - 1, b.x + b.width);
            y = Pick(b.y - 1, b.y + b.height);
        }
        int area = AreaHit(x, y);
        TransponderModel::Effect effect;
        if (area >= 0) effect = model_.Click(area);
        bool sound = effect.sound;
        uint32_t event = effect.event;

        t_.host.ClearLogs();
        ASSERT_EQ(t_.gauge.Click(x, y), area >= 0) << "click at " << x << "," << y;
        ASSERT_EQ(t_.host.sounds().size(), sound ? 1u : 0u) << "click at " << x << "," << y;
        if (event) {
            ASSERT_EQ(t_.host.key_events().size(), 1u);
            ASSERT_EQ(t_.host.key_events()[0].id, event);
            ASSERT_EQ(t_.host.key_events()[0].value, 0);
        } else {
            // Holds for mode and IDENT clicks too: their sound is logged apart from the calls.
            ASSERT_TRUE(t_.host.calls().empty()) << "click at " << x << "," << y;
        }
    }

    static constexpr int kFaceWidth = 443;
    static constexpr int kFaceHeight = 115;

    std::mt19937 random_;
    TransponderDriver t_;
    TransponderModel model_;
    double power_ = 1;
    double counter_ = 0;
    double replies_ = 0;
};

TEST(TransponderRandomRun, MatchesTheReferenceModel) {
    for (uint32_t seed : {1u, 2u, 3u, 4u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        RandomRun run(seed);
        for (int step = 0; step < 50000; ++step) {
            SCOPED_TRACE("step " + std::to_string(step));
            run.Step();
            // A failed ASSERT returns only from the helper it stands in, so without this check the
            // run would go on with module and model out of step.
            if (testing::Test::HasFatalFailure()) return;
        }
    }
}

}  // namespace
