// The simulator model: what each key event our gauges send does to the host
// variables, what changes from frame to frame, and where the variables start.
#include <gtest/gtest.h>

#include "host.h"
#include "simulation.h"

namespace {

// One key event applied to one BCD word. The low 16 bits hold four decimal digits, one per nibble,
// so 0x1234 reads as 1, 2, 3, 4.
struct WordCase {
    const char* what;
    uint32_t event;
    // The variable the row sets beforehand and reads back; the event itself is applied with a
    // value of 0.
    uint32_t token;
    uint32_t before;
    // Compared over all 32 bits, so a step that disturbs the high half fails too.
    uint32_t after;
};

TEST(Simulation, KeyEventsStepTheBcdVariables) {
    // Radio words leave out the leading 1 and the last kHz digit: 0x2175 is 121.75, and 0x1802
    // stands for 118.025. A 25 kHz step therefore runs 00, 02, 05, 07, 10 rather than adding a
    // fixed amount. Digits and radio parts wrap without a carry: tens up from 0x7777 gives 0x7707,
    // and kHz up from 0x1897 gives 0x1800, still 118 MHz.
    const WordCase cases[] = {
        {"code thousands up", 0x10073, 38, 0x1200, 0x2200},
        {"code hundreds up", 0x10074, 38, 0x1200, 0x1300},
        {"code tens up", 0x10075, 38, 0x7777, 0x7707},
        {"code ones up wraps 7 to 0", 0x10076, 38, 0x1207, 0x1200},
        {"code thousands down wraps 0 to 7", 0x10397, 38, 0x0000, 0x7000},
        {"code hundreds down", 0x10398, 38, 0x7777, 0x7677},
        {"code tens down", 0x10399, 38, 0x1234, 0x1224},
        {"code ones down wraps", 0x1039A, 38, 0x1200, 0x1207},
        {"code step keeps the other digits and the high bits", 0x10073, 38, 0xABCD0456, 0xABCD1456},
        {"COM MHz up", 0x10065, 617, 0x2175, 0x2275},
        {"COM MHz up wraps 136 to 118", 0x10065, 617, 0x3650, 0x1850},
        {"COM MHz down wraps 118 to 136", 0x10064, 617, 0x1850, 0x3650},
        {"COM 25 kHz up from .00", 0x10067, 617, 0x1800, 0x1802},
        {"COM 25 kHz up from .025", 0x10067, 617, 0x1802, 0x1805},
        {"COM 25 kHz up from .05", 0x10067, 617, 0x1805, 0x1807},
        {"COM 25 kHz up from .075", 0x10067, 617, 0x1807, 0x1810},
        {"COM kHz up wraps within the MHz", 0x10067, 617, 0x1897, 0x1800},
        {"COM kHz down wraps within the MHz", 0x10066, 617, 0x1800, 0x1897},
        {"COM kHz down from .10", 0x10066, 617, 0x1810, 0x1807},
        {"NAV MHz up", 0x10069, 872, 0x1090, 0x1190},
        {"NAV MHz up wraps 117 to 108", 0x10069, 872, 0x1795, 0x0895},
        {"NAV MHz down wraps 108 to 117", 0x10068, 872, 0x0800, 0x1700},
        {"NAV 50 kHz up", 0x1006B, 872, 0x1000, 0x1005},
        {"NAV kHz up wraps within the MHz", 0x1006B, 872, 0x1095, 0x1000},
        {"NAV kHz down wraps within the MHz", 0x1006A, 872, 0x1000, 0x1095},
    };
    for (const WordCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Made anew for each row and gone before the next, since a second living host stops the
        // process.
        host::Host host;
        host::Simulation simulation(host);
        // Set after the model is built, so the row's value stands whatever the variables started
        // with.
        host.variables().SetWord(c.token, c.before);
        // Variable 23 is the active side of the swap with 617, so tuning the standby must leave it
        // as it was.
        uint64_t untouched = host.variables().Raw(23);
        EXPECT_TRUE(simulation.Apply(c.event, 0));
        EXPECT_EQ(host.variables().Word(c.token), c.after) << std::hex << host.variables().Word(c.token);
        if (c.token != 23) {
            EXPECT_EQ(host.variables().Raw(23), untouched);
        }
    }
}

TEST(Simulation, SwapsExchangeActiveAndStandby) {
    host::Host host;
    host::Simulation simulation(host);
    const struct { uint32_t event, active, standby; } swaps[] = {{0x10344, 23, 617}, {0x10390, 24, 872}};
    for (const auto& s : swaps) {
        // The two values differ, so copying one way only would fail one of the checks below.
        host.variables().SetWord(s.active, 0x1850);
        host.variables().SetWord(s.standby, 0x2175);
        EXPECT_TRUE(simulation.Apply(s.event, 0));
        EXPECT_EQ(host.variables().Word(s.active), 0x2175u);
        EXPECT_EQ(host.variables().Word(s.standby), 0x1850u);
    }
}

TEST(Simulation, TrimTakesTheEventsValueAndIdentToggles) {
    host::Host host;
    host::Simulation simulation(host);
    // The event's value replaces the old one: were it added, the second pass would give 16363 -
    // 16257 = 106. The negative value shows that the sign is kept.
    for (int32_t value : {16363, -16257, 0}) {
        simulation.Apply(0x100E6, value);
        EXPECT_EQ(host.variables().Real(319), double(value));
    }
    // Starting from a known 0, two events tell a toggle from an event that just sets 1.
    host.variables().SetReal(877, 0);
    simulation.Apply(0x10132, 0);
    EXPECT_EQ(host.variables().Real(877), 1.0);
    simulation.Apply(0x10132, 0);
    EXPECT_EQ(host.variables().Real(877), 0.0);
}

TEST(Simulation, EventsItDoesNotKnowChangeNothing) {
    host::Host host;
    host::Simulation simulation(host);
    // A copy of the whole store, compared after both events.
    auto before = host.variables().all();
    EXPECT_FALSE(simulation.Apply(0x12345, 7));
    // The result tells whether the event is known, not whether a variable changed.
    EXPECT_TRUE(simulation.Apply(0x103D1, 0)) << "the radio's test pull is known, with no effect on the model";
    EXPECT_EQ(host.variables().all(), before);
}

TEST(Simulation, ActsOnTheKeyEventsModulesSend) {
    host::Host host;
    host::Simulation simulation(host);
    host.variables().SetWord(38, 0x1200);
    // Sent through the services table as a module would, with no call to Apply here: building the
    // simulation on the host is enough to connect them.
    host.services()->send_key_event(0x10074, 0);
    EXPECT_EQ(host.variables().Word(38), 0x1300u);
    ASSERT_EQ(host.key_events().size(), 1u) << "and the host still logs them";
}

TEST(Simulation, FramesCountAndRepliesComeWhileTheBusIsOn) {
    host::Host host;
    host::Simulation simulation(host);
    double frames = host.variables().Real(host::kFrameCounter);
    double replies = host.variables().Real(host::kReplyPulses);
    // Four whole pulse periods hold four pulses wherever in a period the count begins.
    for (uint32_t i = 0; i < 4 * host::kFramesPerReplyPulse; ++i) simulation.Step();
    EXPECT_EQ(host.variables().Real(host::kFrameCounter), frames + 4 * host::kFramesPerReplyPulse);
    EXPECT_EQ(host.variables().Real(host::kReplyPulses), replies + 4);
    EXPECT_EQ(host.variables().Real(host::kBusVoltage), 1.0);

    simulation.SetBus(false);
    EXPECT_EQ(host.variables().Real(host::kBusVoltage), 0.0);
    // Frames go on counting without power, 4 + 2 = 6 periods in all, while the replies stay at 4.
    for (uint32_t i = 0; i < 2 * host::kFramesPerReplyPulse; ++i) simulation.Step();
    EXPECT_EQ(host.variables().Real(host::kReplyPulses), replies + 4) << "no replies without power";
    EXPECT_EQ(host.variables().Real(host::kFrameCounter), frames + 6 * host::kFramesPerReplyPulse);
    simulation.SetBus(true);
    EXPECT_EQ(host.variables().Real(host::kBusVoltage), 1.0);
}

TEST(Simulation, EveryVariableTheGaugesReadStartsInFlight) {
    host::Host host;
    host::Simulation simulation(host);
    const host::VariableStore& v = host.variables();
    for (uint32_t token : {146u, 305u, 290u, 319u, 38u, 1u, 604u, 773u, 877u, 23u, 617u, 24u, 872u})
        EXPECT_TRUE(v.Has(token)) << token;
    EXPECT_GT(v.Real(146), 200.0);
    EXPECT_LT(v.Real(146), 500.0);
    EXPECT_GT(v.Real(305), 0.0);
    EXPECT_LT(v.Real(305), v.Real(290));
    EXPECT_EQ(v.Real(773), 1.0);
    for (int shift : {0, 4, 8, 12}) EXPECT_LE(v.Word(38) >> shift & 0xF, 7u) << "transponder digits are 0 to 7";
    // Puts back the leading 1: 0x1850 gives 100 + 10 * 1 + 8 = 118.
    auto mhz = [&](uint32_t token) { return 100 + 10 * (v.Word(token) >> 12 & 0xF) + (v.Word(token) >> 8 & 0xF); };
    // The bounds are the ends at which the MHz steps wrap, 118 to 136 here and 108 to 117 for NAV
    // below.
    for (uint32_t com : {23u, 617u}) {
        EXPECT_GE(mhz(com), 118u);
        EXPECT_LE(mhz(com), 136u);
    }
    for (uint32_t nav : {24u, 872u}) {
        EXPECT_GE(mhz(nav), 108u);
        EXPECT_LE(mhz(nav), 117u);
    }
}

}  // namespace
