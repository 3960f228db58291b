// Long random runs of services, clicks anywhere on the face and host values,
// compared after every step with a reference model of the transponder kept
// here, apart from the module's code.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <random>
#include <string>

#include "transponder_fixture.h"

namespace {

using namespace test;

int32_t Truncated(double v) {
    if (std::isnan(v) || v >= 2147483648.0 || v <= -2147483649.0) return INT32_MIN;
    return int32_t(std::trunc(v));
}

std::string Cut(const std::string& text) { return text.substr(0, 7); }

struct Model {
    int mode = 0;
    int32_t power = 0;
    bool active = false;
    bool armed = false;
    int32_t deadline = 0;
    bool lamp = false;
    long long code = 0;
    bool reset_done = false;
    double counter_seen = 0;  // the counter's value as the last service 6 saw it

    void Service(int32_t number, double power_value, double counter, double replies) {
        if (number == 10 && !reset_done) {
            reset_done = true;
            mode = power = deadline = 0;
            active = armed = lamp = false;
            code = 0;
        }
        if (number != 6) return;
        counter_seen = counter;
        power = Truncated(power_value);
        if (power == 0) active = false;
        bool even = (Truncated(replies) & 1) == 0;
        // Parity shows only with power in ON or ALT and no press pending.
        lamp = power == 1 && (mode == 2 || mode == 3) && !active && even;
        if (armed && counter == double(deadline)) {
            armed = false;
            active = false;
        } else if (armed) {
            lamp = true;
        }
    }
    bool StepUp() {
        mode = std::min(mode + 1, 4);
        return mode != 4;
    }
    bool StepDown() {
        mode = std::max(mode - 1, 0);
        return mode != 0;
    }
    void Press() {
        bool on = mode >= 2;
        if (!on) return;
        active = true;
        if (power == 1) {
            deadline = Truncated(counter_seen + 72);
            armed = true;
        }
    }

    // One element pass: the digits show the code cell, then the carrier
    // replaces it from variable 38.
    struct Pass {
        std::string digits[4];
        long long readings[4];
        std::string carrier;
    };
    Pass ElementPass(uint32_t word) {
        Pass pass;
        long long d[4] = {code / 1000, code / 100 % 10, code / 10 % 10, code % 10};
        for (int i = 0; i < 4; ++i) {
            pass.digits[i] = Cut(std::to_string(d[i]));
            pass.readings[i] = d[i];
        }
        std::string joined;
        for (int shift = 12; shift >= 0; shift -= 4) joined += std::to_string((word >> shift) & 0xF);
        code = std::stoll(joined);
        pass.carrier = Cut(std::to_string(code) + ".00");
        return pass;
    }
};

// The child area a click at (x, y) reaches: the first in list order whose box holds it.
int AreaHit(int x, int y) {
    for (int area = kModeRight; area <= kKnob4Right; ++area) {
        const AreaBox& b = kAreaBoxes[area];
        if (x >= b.x && x < b.x + b.width && y >= b.y && y < b.y + b.height) return area;
    }
    return -1;
}

class RandomRun {
public:
    explicit RandomRun(uint32_t seed) : random_(seed) {}

    void Step() {
        int choice = Pick(0, 99);
        if (choice < 8) {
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
            int jump = Pick(0, 7);
            if (jump < 3) counter_ += jumps[jump];
            else if (jump == 3) counter_ = Pick(-100, 1000);
            else if (jump == 4) counter_ = 3e9;
            else counter_ = model_.deadline - Pick(1, 3);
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
        Model::Pass expected = model_.ElementPass(t_.host.variables().Word(kCodeToken));
        Shown shown = t_.Show();
        ASSERT_EQ(shown, (Shown{model_.mode, model_.active && model_.mode > 0, model_.lamp && model_.mode > 1}));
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
            word = uint32_t(Pick(0, 0xFFFF));
        } else {
            word = uint32_t(Pick(0, 9) << 12 | Pick(0, 9) << 8 | Pick(0, 9) << 4 | Pick(0, 9));
        }
        uint64_t high = uint64_t(Pick(0, 0xFFFF)) << 48 | uint64_t(Pick(0, 0xFFFF)) << 16;
        t_.host.variables().SetRaw(kCodeToken, high | word);
    }

    void Service(int32_t number) {
        t_.Inputs(power_, counter_, replies_);
        t_.host.ClearLogs();
        t_.gauge.Service(number);
        model_.Service(number, power_, counter_, replies_);
        ASSERT_EQ(t_.host.calls().size(), number == 6 ? 3u : 0u) << "service " << number;
    }

    void Click() {
        int x, y;
        if (Pick(0, 2) == 0) {
            x = Pick(0, kFaceWidth - 1);
            y = Pick(0, kFaceHeight - 1);
        } else {
            const AreaBox& b = kAreaBoxes[Pick(kModeRight, kKnob4Right)];
            x = Pick(b.x - 1, b.x + b.width);
            y = Pick(b.y - 1, b.y + b.height);
        }
        int area = AreaHit(x, y);
        bool sound = false;
        uint32_t event = 0;
        if (area == kModeRight) sound = model_.StepUp();
        if (area == kModeLeft) sound = model_.StepDown();
        if (area == kIdentButton) {
            model_.Press();
            sound = true;
        }
        if (area >= kKnob1Left) event = KnobEvent(area);

        t_.host.ClearLogs();
        ASSERT_EQ(t_.gauge.Click(x, y), area >= 0) << "click at " << x << "," << y;
        ASSERT_EQ(t_.host.sounds().size(), sound ? 1u : 0u) << "click at " << x << "," << y;
        if (event) {
            ASSERT_EQ(t_.host.key_events().size(), 1u);
            ASSERT_EQ(t_.host.key_events()[0].id, event);
            ASSERT_EQ(t_.host.key_events()[0].value, 0);
        } else {
            ASSERT_TRUE(t_.host.calls().empty()) << "click at " << x << "," << y;
        }
    }

    static constexpr int kFaceWidth = 443;
    static constexpr int kFaceHeight = 115;

    std::mt19937 random_;
    TransponderDriver t_;
    Model model_;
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
            if (testing::Test::HasFatalFailure()) return;
        }
    }
}

}  // namespace
