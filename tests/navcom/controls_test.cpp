// The fifteen controls, clicked through the host's hit test: what each changes,
// which key events it sends, and whether it clicks, in every power state and
// with the 25K knob in and pulled.
#include <gtest/gtest.h>

#include "radio.h"

namespace {

using namespace test;

enum Power {
    kOff,             // switch off, supply present
    kNoSupply,        // switch on, supply absent
    kNotYetServiced,  // switch on, supply present, no service 6 since the click
    kWorking,
};

const char* PowerName(Power p) {
    const char* names[] = {"off", "no supply", "not yet serviced", "working"};
    return names[p];
}

struct ControlCase {
    Control control;
    Power power;
    bool pull25k;      // before the click
    bool test_pulled;  // before the click
    std::vector<uint32_t> events;
    bool sound;
    bool switch_after;
    bool pull25k_after;
};

void PrintTo(const ControlCase& c, std::ostream* out) {
    *out << "control " << c.control << ", " << PowerName(c.power) << (c.pull25k ? ", 25K pulled" : ", 25K in")
         << (c.test_pulled ? ", test pulled" : "");
}

std::string CaseName(const ::testing::TestParamInfo<ControlCase>& info) {
    const char* names[] = {"",
                           "PowerLeft",
                           "PowerRight",
                           "ComSwap",
                           "Pull25k",
                           "ComOuterLeft",
                           "ComInnerLeft",
                           "ComInnerRight",
                           "ComOuterRight",
                           "Ident",
                           "NavSwap",
                           "NavOuterLeft",
                           "NavInnerLeft",
                           "NavInnerRight",
                           "NavOuterRight",
                           "TestPull"};
    const ControlCase& c = info.param;
    std::string power[] = {"Off", "NoSupply", "NotYetServiced", "Working"};
    return std::string(names[c.control]) + "_" + power[c.power] + (c.pull25k ? "_25kPulled" : "_25kIn") +
           (c.test_pulled ? "_TestPulled" : "") + "_" + std::to_string(info.index);
}

class RadioControl : public Radio, public ::testing::WithParamInterface<ControlCase> {
protected:
    void SetUp() override {
        const ControlCase& c = GetParam();
        gauge.Start();
        Supply(c.power == kNoSupply ? 0.0 : 1.0);
        gauge.Service(6);
        if (c.power != kOff) Click(kPowerRight);
        if (c.power == kWorking || c.power == kNoSupply) gauge.Service(6);
        if (c.pull25k) Click(kPull25k);
        if (c.test_pulled) Click(kTestPull);
        ASSERT_EQ(Working(), c.power == kWorking);
        host.ClearLogs();
    }
};

TEST_P(RadioControl, StateEventsAndSound) {
    const ControlCase& c = GetParam();
    bool working = c.power == kWorking;
    // Every event goes out after the state change and before the click.
    std::vector<size_t> sounds_before_event;
    host.on_key_event = [&](const host::KeyEvent&) { sounds_before_event.push_back(host.sounds().size()); };

    Click(c.control);

    EXPECT_EQ(EventIds(), c.events);
    for (const host::KeyEvent& e : host.key_events()) {
        EXPECT_EQ(e.value, 0);
    }
    for (size_t n : sounds_before_event) EXPECT_EQ(n, 0u) << "a key event went out after the click";
    ASSERT_EQ(host.sounds().size(), c.sound ? 1u : 0u);
    if (c.sound) {
        const host::SoundCall& s = host.sounds()[0];
        EXPECT_EQ(s.file, "sound\\click.wav");
        EXPECT_EQ(s.module_handle, 0u);
        EXPECT_EQ(s.flags, 0x20001u);
        EXPECT_EQ(s.module, "NAVCOM1_ORNAK");
    }
    // Only service 6 changes whether the radio works.
    EXPECT_EQ(Working(), working) << PowerName(c.power);
    EXPECT_EQ(SwitchedOn(), c.switch_after);
    EXPECT_EQ(Pulled25k(), c.pull25k_after);
}

std::vector<ControlCase> Cases() {
    std::vector<ControlCase> cases;
    const Power powers[] = {kOff, kNoSupply, kNotYetServiced, kWorking};
    for (Power p : powers) {
        bool on = p != kOff, working = p == kWorking;
        for (bool pulled : {false, true}) {
            auto add = [&](Control control, std::vector<uint32_t> events, bool sound, bool switch_after,
                           bool pull_after, bool test_pulled = false) {
                cases.push_back({control, p, pulled, test_pulled, std::move(events), sound, switch_after, pull_after});
            };
            auto if_working = [&](std::vector<uint32_t> events) { return working ? events : std::vector<uint32_t>{}; };
            // The power knob's sides click only when they move the switch.
            add(kPowerLeft, {}, on, false, pulled);
            add(kPowerRight, {}, !on, true, pulled);
            // The test pull never clicks; only a working radio's pull starts the test.
            add(kTestPull, {working ? 0x103D1u : 0x103D2u}, false, on, pulled);
            add(kTestPull, {0x103D2}, false, on, pulled, true);
            // The 25K pull flips and clicks in every state.
            add(kPull25k, {}, true, on, !pulled);
            // Swaps and ident click always and send only when working.
            add(kComSwapButton, if_working({0x10344}), true, on, pulled);
            add(kNavSwapButton, if_working({0x10390}), true, on, pulled);
            add(kIdentPull, if_working({0x10132}), true, on, pulled);
            // Tuning knobs never click; the inner COM knob steps twice with the 25K knob in.
            add(kComInnerLeft,
                if_working(pulled ? std::vector<uint32_t>{0x10066} : std::vector<uint32_t>{0x10066, 0x10066}), false,
                on, pulled);
            add(kComInnerRight,
                if_working(pulled ? std::vector<uint32_t>{0x10067} : std::vector<uint32_t>{0x10067, 0x10067}), false,
                on, pulled);
            add(kComOuterLeft, if_working({0x10064}), false, on, pulled);
            add(kComOuterRight, if_working({0x10065}), false, on, pulled);
            add(kNavOuterLeft, if_working({0x10068}), false, on, pulled);
            add(kNavOuterRight, if_working({0x10069}), false, on, pulled);
            add(kNavInnerLeft, if_working({0x1006A}), false, on, pulled);
            add(kNavInnerRight, if_working({0x1006B}), false, on, pulled);
        }
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Table, RadioControl, ::testing::ValuesIn(Cases()), CaseName);

using RadioTestKnob = Radio;

// The test pull is a toggle of its own; what it sends depends on the radio
// working at the moment of each click.
TEST_F(RadioTestKnob, SequencesAcrossPowerChanges) {
    gauge.Start();
    // Not working: flips to pulled and back, 0x103D2 both times.
    Click(kTestPull);
    Click(kTestPull);
    EXPECT_EQ(EventIds(), (std::vector<uint32_t>{0x103D2, 0x103D2}));

    // Pulled while working, power lost, pushed back in.
    PowerUp();
    host.ClearLogs();
    Click(kTestPull);
    Supply(0.0);
    gauge.Service(6);
    Click(kTestPull);
    EXPECT_EQ(EventIds(), (std::vector<uint32_t>{0x103D1, 0x103D2}));

    // Pulled while off, then power comes: pushing in ends it; pulling again starts it.
    host.ClearLogs();
    Click(kTestPull);
    PowerUp();
    Click(kTestPull);
    Click(kTestPull);
    EXPECT_EQ(EventIds(), (std::vector<uint32_t>{0x103D2, 0x103D2, 0x103D1}));
    EXPECT_TRUE(host.sounds().empty());
}

}  // namespace
