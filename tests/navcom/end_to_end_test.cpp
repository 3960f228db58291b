// The radio in use: switched on, the COM standby tuned with the knobs in both
// 25K positions, swapped, and switched off, with a small tuning model standing
// in for the simulation behind the host's key events.
#include <gtest/gtest.h>

#include "radio.h"

namespace {

using namespace test;

// COM frequencies in kHz; the host's word carries MHz - 100 and tens of kHz.
struct ComTuning {
    int active = 118000, standby = 121900;

    static uint32_t Word(int khz) { return Bcd((khz - 100000) / 10); }
    void Act(uint32_t event) {
        int mhz = standby / 1000, khz = standby % 1000;
        switch (event) {
        case 0x10066: khz = (khz + 975) % 1000; break;
        case 0x10067: khz = (khz + 25) % 1000; break;
        case 0x10064: mhz = mhz == 118 ? 136 : mhz - 1; break;
        case 0x10065: mhz = mhz == 136 ? 118 : mhz + 1; break;
        case 0x10344: std::swap(active, standby); return;
        default: return;
        }
        standby = mhz * 1000 + khz;
    }
};

using RadioInUse = Radio;

TEST_F(RadioInUse, SwitchOnTuneSwapSwitchOff) {
    ComTuning com;
    auto publish = [&] {
        host.variables().SetWord(23, ComTuning::Word(com.active));
        host.variables().SetWord(617, ComTuning::Word(com.standby));
    };
    host.on_key_event = [&](const host::KeyEvent& e) {
        com.Act(e.id);
        publish();
    };
    publish();
    Supply(1.0);
    gauge.Start();
    gauge.Frame();
    EXPECT_TRUE(Hidden(kComActive));

    Click(kPowerRight);
    gauge.Frame();
    EXPECT_FALSE(Hidden(kComActive));
    EXPECT_EQ(Text(kComActive), "118.00");
    EXPECT_EQ(Text(kComStandby), "121.90");

    struct Step {
        Control control;
        const char* standby;
    } steps[] = {
        {kComInnerRight, "121.95"},                              // 25K in: two 25 kHz steps
        {kPull25k, "121.95"},       {kComInnerRight, "121.97"},  // pulled: one step, to 121.975
        {kComInnerRight, "121.00"},                              // the kHz wrap within the MHz
        {kComInnerLeft, "121.97"},  {kComOuterRight, "122.97"},
    };
    for (const Step& s : steps) {
        Click(s.control);
        gauge.Frame();
        EXPECT_EQ(Text(kComStandby), s.standby) << "after control " << s.control;
    }

    Click(kComSwapButton);
    gauge.Frame();
    EXPECT_EQ(Text(kComActive), "122.97");
    EXPECT_EQ(Text(kComStandby), "118.00");
    EXPECT_EQ(host.sounds().size(), 3u) << "power, 25K pull, swap";

    Click(kPowerLeft);
    gauge.Frame();
    EXPECT_TRUE(Hidden(kComActive));
    host.ClearLogs();
    Click(kComSwapButton);
    gauge.Frame();
    EXPECT_EQ(Text(kComActive), "122.97") << "a switched-off radio does not swap";
    EXPECT_TRUE(host.key_events().empty());
}

}  // namespace
