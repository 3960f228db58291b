// XPDR_ORNAK's state: the gauge callback's services, the IDENT state machine
// and its deadline, and the reply-lamp rule, seen through the icons.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <optional>

#include "transponder_fixture.h"

namespace {

using namespace test;

// A counter value no deadline in these tests equals.
constexpr double kAway = -1e6;
const double kNaN = std::numeric_limits<double>::quiet_NaN();

struct Ident {
    bool active;
    bool armed;
    bool operator==(const Ident&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Ident& i) {
    return out << "(active " << i.active << ", armed " << i.armed << ")";
}

// Reads the IDENT pair without changing it: in TST with power and the counter
// away from the deadline, the glass shows the first and the reply lamp the
// second.
Ident Probe(TransponderDriver& t) {
    t.TurnTo(kTest);
    t.Update(1.0, kAway);
    Shown shown = t.Show();
    return {shown.glass, shown.lamp};
}

// The period still running ends exactly when a service 6 sees the counter at
// the deadline: the lamp request stays up on either side of it.
void ExpectDeadline(TransponderDriver& t, double deadline) {
    SCOPED_TRACE("deadline " + std::to_string(deadline));
    t.TurnTo(kTest);
    for (double beside : {deadline - 1, deadline + 1, deadline + 0.5}) {
        t.Update(1.0, beside);
        EXPECT_TRUE(t.Show().lamp) << "counter " << beside << " ended the period";
    }
    t.Update(1.0, deadline);
    EXPECT_EQ(t.Show(), (Shown{kTest, false, false})) << "the deadline did not end the period";
    EXPECT_EQ(Probe(t), (Ident{false, false}));
}

TEST_F(Transponder, Service6LooksUpPowerCounterAndRepliesInThatOrder) {
    Inputs(1.0, 345.5, -7.0);
    host.ClearLogs();
    gauge.Service(6);
    auto& calls = host.calls();
    ASSERT_EQ(calls.size(), 3u);
    const struct {
        uint32_t token;
        double value;
    } expected[] = {{773, 1.0}, {1, 345.5}, {604, -7.0}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE("lookup " + std::to_string(i));
        EXPECT_EQ(calls[i].position, 40);
        ASSERT_EQ(calls[i].args.size(), 1u);
        const void* record = reinterpret_cast<const void*>(uintptr_t(calls[i].args[0]));
        EXPECT_TRUE(loaded.module->Contains(record));
        ExpectRecord("stand-alone variable", record, 0x1c,
                     {Word("token", 0x00, expected[i].token), Real("value", 0x0c, expected[i].value)});
    }
}

TEST_F(Transponder, OtherServiceNumbersDoNothingAndLookNothingUp) {
    TurnTo(kOn);
    Update(1.0, 500.0, 11.0);
    Press();
    Update(1.0, 501.0, 11.0);
    host.variables().SetWord(kCodeToken, 0x1234);
    gauge.RefreshElements();
    const Shown before = Show();
    ASSERT_EQ(before, (Shown{kOn, true, true}));
    ASSERT_EQ(DigitsShown(), "1234");

    const int32_t others[] = {INT32_MIN, -10, -6, -1, 0,  1,  2,  3,     4,     5,
                              7,         8,   9,  11, 12, 13, 16, 0x106, 0x10A, INT32_MAX};
    for (int32_t service : others) {
        SCOPED_TRACE("service " + std::to_string(service));
        host.ClearLogs();
        gauge.Service(service);
        EXPECT_TRUE(host.calls().empty()) << "service called the host";
        // The digits show the code cell before the carrier refreshes it, so a
        // reset would show 0000 here.
        EXPECT_EQ(DigitsShown(), "1234");
        EXPECT_EQ(Show(), before);
    }
    // None of them counted as the first service 10: that one still resets.
    gauge.Service(10);
    EXPECT_EQ(DigitsShown(), "0000");
    EXPECT_EQ(Show(), (Shown{kOff, false, false}));
}

TEST_F(Transponder, OtherServiceNumbersKeepTheIdentPeriodAndItsDeadline) {
    TurnTo(kOn);
    Update(1.0, 500.0);
    Press();
    for (int32_t service : {-1, 0, 5, 7, 9, 11, 12, 13, 1000}) gauge.Service(service);
    EXPECT_EQ(Probe(*this), (Ident{true, true}));
    ExpectDeadline(*this, 572);
}

TEST_F(Transponder, OnlyTheFirstService10ResetsAndItClearsEveryCell) {
    // Every cell away from zero: knob at ALT, power on, a running period with
    // its lamp request, a code on the digits.
    TurnTo(kAlt);
    Update(1.0, 500.0);
    Press();
    Update(1.0, 501.0);
    host.variables().SetWord(kCodeToken, 0x4521);
    gauge.RefreshElements();
    ASSERT_EQ(Show(), (Shown{kAlt, true, true}));
    ASSERT_EQ(DigitsShown(), "4521");

    gauge.Service(10);
    EXPECT_EQ(DigitsShown(), "0000") << "code cell kept";
    EXPECT_EQ(ModeShown(), kOff);
    // Back in ON before any service 6: the lamp request and the glass are cleared.
    TurnTo(kOn);
    EXPECT_EQ(Show(), (Shown{kOn, false, false}));
    // The power cell is cleared: a press is accepted but arms no period.
    Press();
    EXPECT_EQ(Probe(*this), (Ident{true, false}));

    // Everything set again; a second service 10 leaves it all.
    Update(1.0, 600.0);
    TurnTo(kOn);
    Press();
    Update(1.0, 601.0);
    ASSERT_EQ(Show(), (Shown{kOn, true, true}));
    ASSERT_EQ(DigitsShown(), "4521");
    host.ClearLogs();
    gauge.Service(10);
    EXPECT_TRUE(host.calls().empty());
    EXPECT_EQ(DigitsShown(), "4521");
    EXPECT_EQ(Show(), (Shown{kOn, true, true}));
    ExpectDeadline(*this, 672);
}

// Rows of the IDENT state machine. States are (IdentActive, IdentTimerArmed).
enum From { kIdle, kPending, kRunning, kArmedOnly };
enum Event { kPress, kService6, kFirstService10 };

struct IdentCase {
    const char* name;
    From from;
    Event event;
    int mode;                     // knob position at the event
    std::optional<double> power;  // press: a service 6 first with this power; service 6: its power
    double counter;               // the counter that service 6 sees
    Ident to;
    std::optional<double> deadline;  // of the period still running afterwards
};

// Idle: a fresh module. Pending: pressed in ON without power (counter 500).
// Running: pressed in ON with power at counter 500, deadline 572. Armed only:
// running, then a service 6 without power at counter 501.
void Reach(TransponderDriver& t, From from) {
    if (from == kIdle) return;
    t.TurnTo(kOn);
    t.Update(from == kPending ? 0.0 : 1.0, 500.0);
    t.Press();
    if (from == kArmedOnly) t.Update(0.0, 501.0);
}

TEST(TransponderIdent, EveryTransition) {
    const IdentCase cases[] = {
        {"idle, press in ON with power", kIdle, kPress, kOn, 1.0, 500, {true, true}, 572},
        {"idle, press in ALT with power", kIdle, kPress, kAlt, 1.0, 500, {true, true}, 572},
        {"idle, press in TST with power", kIdle, kPress, kTest, 1.0, 500, {true, true}, 572},
        {"idle, press in ON without power", kIdle, kPress, kOn, 0.0, 500, {true, false}, {}},
        {"idle, press in ON with power 2", kIdle, kPress, kOn, 2.0, 500, {true, false}, {}},
        {"idle, press in OFF", kIdle, kPress, kOff, 1.0, 500, {false, false}, {}},
        {"idle, press in SBY", kIdle, kPress, kStandby, 1.0, 500, {false, false}, {}},
        {"pending, press in ON with power", kPending, kPress, kOn, 1.0, 600, {true, true}, 672},
        {"pending, press in ON still without power", kPending, kPress, kOn, {}, 0, {true, false}, {}},
        {"pending, press in SBY with power", kPending, kPress, kStandby, 1.0, 600, {true, false}, {}},
        {"pending, service 6 without power", kPending, kService6, kOn, 0.0, 600, {false, false}, {}},
        {"pending, service 6 at power 0.99", kPending, kService6, kOn, 0.99, 600, {false, false}, {}},
        {"pending, service 6 with power", kPending, kService6, kOn, 1.0, 600, {true, false}, {}},
        {"running, press in ON with power", kRunning, kPress, kOn, 1.0, 600, {true, true}, 672},
        {"running, press in TST with power", kRunning, kPress, kTest, 1.0, 600, {true, true}, 672},
        {"running, press in SBY keeps the deadline", kRunning, kPress, kStandby, 1.0, 600, {true, true}, 572},
        {"running, press in OFF keeps the deadline", kRunning, kPress, kOff, 1.0, 600, {true, true}, 572},
        {"running, service 6 at the deadline", kRunning, kService6, kOn, 1.0, 572, {false, false}, {}},
        {"running, service 6 at the deadline without power", kRunning, kService6, kOn, 0.0, 572, {false, false}, {}},
        {"running, service 6 in SBY at the deadline", kRunning, kService6, kStandby, 1.0, 572, {false, false}, {}},
        {"running, service 6 one count short", kRunning, kService6, kOn, 1.0, 571, {true, true}, 572},
        {"running, service 6 just past as reals", kRunning, kService6, kOn, 1.0, 572.25, {true, true}, 572},
        {"running, service 6 without power", kRunning, kService6, kOn, 0.0, 501, {false, true}, 572},
        {"running, service 6 with power 2", kRunning, kService6, kOn, 2.0, 501, {true, true}, 572},
        {"armed only, press in ON with power", kArmedOnly, kPress, kOn, 1.0, 600, {true, true}, 672},
        {"armed only, press in ON without power", kArmedOnly, kPress, kOn, {}, 0, {true, true}, 572},
        {"armed only, press in SBY", kArmedOnly, kPress, kStandby, {}, 0, {false, true}, 572},
        {"armed only, service 6 at the deadline", kArmedOnly, kService6, kOn, 0.0, 572, {false, false}, {}},
        {"armed only, service 6 with power back", kArmedOnly, kService6, kOn, 1.0, 501, {false, true}, 572},
        {"idle, first service 10", kIdle, kFirstService10, kOn, {}, 0, {false, false}, {}},
        {"pending, first service 10", kPending, kFirstService10, kOn, {}, 0, {false, false}, {}},
        {"running, first service 10", kRunning, kFirstService10, kOn, {}, 0, {false, false}, {}},
        {"armed only, first service 10", kArmedOnly, kFirstService10, kOn, {}, 0, {false, false}, {}},
    };
    for (const IdentCase& c : cases) {
        SCOPED_TRACE(c.name);
        TransponderDriver t;
        Reach(t, c.from);
        switch (c.event) {
        case kPress:
            if (c.power) t.Update(*c.power, c.counter);
            t.TurnTo(c.mode);
            t.Press();
            break;
        case kService6:
            t.TurnTo(c.mode);
            t.Update(*c.power, c.counter);
            break;
        case kFirstService10: t.gauge.Service(10); break;
        }
        EXPECT_EQ(Probe(t), c.to);
        if (c.deadline) ExpectDeadline(t, *c.deadline);
    }
}

TEST_F(Transponder, DeadlineIsTheLookedUpCounterPlus72TruncatedTowardZero) {
    const struct {
        double counter_at_press;
        double deadline;
    } cases[] = {
        {500.0, 572.0},
        {500.7, 572.0},   // ends at 572, not at 572.7
        {-100.5, -28.0},  // -28.5 truncates toward zero
        {-72.0, 0.0},
        {-0.5, 71.0},  // the sum is truncated, not the counter
        {-1.5, 70.0},
        {0.0, 72.0},
        {2147483575.0, 2147483647.0},
        // Beyond the 32-bit range, and NaN, the deadline is INT32_MIN.
        {2147483600.0, -2147483648.0},
        {kNaN, -2147483648.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("counter at the press " + std::to_string(c.counter_at_press));
        TurnTo(kOn);
        Update(1.0, c.counter_at_press);
        Press();
        ExpectDeadline(*this, c.deadline);
    }
}

TEST_F(Transponder, ACounterThatSkipsTheDeadlineLeavesThePeriodRunningUntilTheNextPress) {
    TurnTo(kOn);
    Update(1.0, 500.0);
    Press();
    for (double counter : {570.0, 571.0, 573.0, 574.0, 600.0, 5000.0}) {
        Update(1.0, counter);
        EXPECT_EQ(Show(), (Shown{kOn, true, true})) << "counter " << counter;
    }
    // The press does not look the counter up: the deadline comes from the last service 6.
    host.variables().SetReal(kCounterToken, 9999.0);
    Press();
    ExpectDeadline(*this, 5072.0);
}

// The reply lamp after a service 6, with no IDENT period.
TEST_F(Transponder, ReplyLampFollowsTheParityOf604WithPowerInOnAndAlt) {
    const struct {
        int mode;
        double power;
        double replies;
        bool lamp;
    } cases[] = {
        {kOn, 1, 10, true},
        {kOn, 1, 11, false},
        {kOn, 1, 12, true},
        {kOn, 1, 0, true},
        {kOn, 1, -1, false},
        {kOn, 1, -2, true},
        {kOn, 1, -4, true},
        {kOn, 1, -3, false},
        {kOn, 1, 11.9, false},
        {kOn, 1, 12.9, true},
        {kOn, 1, -0.5, true},
        {kOn, 1, -1.5, false},
        {kOn, 1, -2.5, true},
        {kOn, 1, 2147483646, true},
        {kOn, 1, 2147483647, false},
        {kOn, 1, -2147483647, false},
        {kOn, 1, -2147483648.0, true},
        {kAlt, 1, 10, true},
        {kAlt, 1, 11, false},
        {kTest, 1, 10, false},
        {kTest, 1, 11, false},
        {kStandby, 1, 10, false},
        {kOff, 1, 10, false},
        {kOn, 0, 10, false},
        {kOn, 0.99, 10, false},
        {kOn, 1.5, 10, true},
        {kOn, 1.99, 10, true},
        {kOn, 2, 10, false},
        {kOn, -1, 10, false},
        {kOn, -0.5, 10, false},
        {kOn, kNaN, 10, false},
        {kTest, 2, 10, false},
        {kTest, 0, 10, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.mode) + ", power " + std::to_string(c.power) +
                     ", 604 = " + std::to_string(c.replies));
        TurnTo(c.mode);
        Update(c.power, 0.0, c.replies);
        EXPECT_EQ(Show(), (Shown{c.mode, false, c.lamp}));
    }
}

TEST_F(Transponder, ReplyLampIsSteadyWhileAPeriodRunsAndShownOnlyInOnAltAndTst) {
    TurnTo(kOn);
    Update(1.0, 500.0, 10.0);
    Press();
    const struct {
        int mode;
        double power;
        double replies;
        Shown shown;
    } steps[] = {
        {kOn, 1, 11, {kOn, true, true}},
        {kOn, 1, 12, {kOn, true, true}},
        {kAlt, 1, 13, {kAlt, true, true}},
        {kTest, 1, 14, {kTest, true, true}},
        {kStandby, 1, 15, {kStandby, true, false}},
        {kOff, 1, 15, {kOff, false, false}},
        // Power lost: the glass goes dark, the lamp stays requested.
        {kOn, 0, 11, {kOn, false, true}},
        {kAlt, 0, 12, {kAlt, false, true}},
        {kTest, 0, 12, {kTest, false, true}},
        {kStandby, 0, 12, {kStandby, false, false}},
        {kOn, 2, 11, {kOn, false, true}},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE("mode " + std::to_string(s.mode) + ", power " + std::to_string(s.power));
        TurnTo(s.mode);
        Update(s.power, 501.0, s.replies);
        EXPECT_EQ(Show(), s.shown);
    }
}

TEST(TransponderReplyLamp, DarkInTheCallInWhichAPeriodEndsWhileTheGlassIsLit) {
    // From running, the call at the deadline still sees IDENT active: dark.
    {
        TransponderDriver t;
        t.TurnTo(kOn);
        t.Update(1.0, 500.0, 10.0);
        t.Press();
        t.Update(1.0, 572.0, 10.0);
        EXPECT_EQ(t.Show(), (Shown{kOn, false, false}));
        t.Update(1.0, 573.0, 10.0);
        EXPECT_EQ(t.Show(), (Shown{kOn, false, true})) << "parity from the next call on";
    }
    // With the glass already dark (power lost, then back), the lamp follows
    // the parity in that very call.
    {
        TransponderDriver t;
        t.TurnTo(kOn);
        t.Update(1.0, 500.0, 10.0);
        t.Press();
        t.Update(0.0, 501.0, 10.0);
        t.Update(1.0, 502.0, 11.0);
        EXPECT_EQ(t.Show(), (Shown{kOn, false, true})) << "requested while armed";
        t.Update(1.0, 572.0, 10.0);
        EXPECT_EQ(t.Show(), (Shown{kOn, false, true}));
        t.Update(1.0, 573.0, 11.0);
        EXPECT_EQ(t.Show(), (Shown{kOn, false, false}));
    }
}

}  // namespace
