// RadioCallback: the power rule at service 6, the one clear at the first
// service 10, and every other service number left alone.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

#include "radio.h"

namespace {

using namespace test;

using RadioService = Radio;

struct SupplyCase {
    double supply;
    bool works;  // with the switch on
};

// The radio works only while the supply truncates toward zero to exactly 1.
const SupplyCase kSupplyCases[] = {
    {1.0, true},
    {1.9, true},
    {1.9999999, true},
    {0.99, false},
    {2.0, false},
    {0.0, false},
    {-1.0, false},
    {-0.5, false},
    {std::nan(""), false},
    {std::numeric_limits<double>::infinity(), false},
    {-std::numeric_limits<double>::infinity(), false},
    {4294967297.0, false},  // 2^32 + 1: a conversion that wraps would make it 1
    {-4294967295.0, false},
};

TEST_F(RadioService, PowerRule) {
    gauge.Start();
    for (bool switched_on : {false, true}) {
        if (switched_on) Click(kPowerRight);
        for (const SupplyCase& c : kSupplyCases) {
            SCOPED_TRACE("supply " + std::to_string(c.supply) + (switched_on ? ", switch on" : ", switch off"));
            Supply(c.supply);
            gauge.Service(6);
            gauge.RefreshElements();
            bool works = switched_on && c.works;
            for (Element e : {kComActive, kComStandby, kNavActive, kNavStandby, kComSwap, kNavSwap})
                EXPECT_EQ(Hidden(e), !works) << "element " << e;
        }
    }
}

TEST_F(RadioService, Service6LooksUpSupplyThenIdentBeforeReadingThem) {
    gauge.Start();
    Click(kPowerRight);
    Supply(1.0);
    IdentState(1.5);
    host.ClearLogs();
    gauge.Service(6);
    auto& calls = host.calls();
    ASSERT_EQ(calls.size(), 2u);
    const uint32_t tokens[] = {773, 877};
    const double values[] = {1.0, 1.5};
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(calls[i].position, 40);
        ASSERT_EQ(calls[i].args.size(), 1u);
        const void* record = reinterpret_cast<const void*>(uintptr_t(calls[i].args[0]));
        EXPECT_TRUE(loaded.module->Contains(record));
        ExpectRecord("stand-alone variable", record, 0x1c,
                     {Word("token", 0x00, tokens[i]), Real("value", 0x0c, values[i])});
    }
    // The value just looked up decides, not the one before.
    EXPECT_TRUE(Working());
}

TEST_F(RadioService, PowerChangesTakeEffectOnlyAtService6) {
    gauge.Start();
    Supply(1.0);
    Click(kPowerRight);
    EXPECT_FALSE(Working()) << "switched on but no service 6 yet";
    Click(kComOuterRight);
    EXPECT_TRUE(host.key_events().empty()) << "the knobs stay dead until service 6";

    gauge.Service(6);
    EXPECT_TRUE(Working());

    Supply(0.0);
    EXPECT_TRUE(Working()) << "the supply went, but no service 6 yet";
    host.ClearLogs();
    Click(kComOuterRight);
    EXPECT_EQ(EventIds(), std::vector<uint32_t>{0x10065});
    gauge.Service(6);
    EXPECT_FALSE(Working());

    Supply(1.0);
    gauge.Service(6);
    Click(kPowerLeft);
    EXPECT_TRUE(Working()) << "switched off, but no service 6 yet";
    gauge.Service(6);
    EXPECT_FALSE(Working());
}

TEST_F(RadioService, Service6BeforeAnyService10WorksOnTheLoadTimeZeros) {
    Supply(1.0);
    gauge.Service(6);
    EXPECT_FALSE(Working()) << "the switch is off at load";
    EXPECT_FALSE(SwitchedOn());
    EXPECT_FALSE(Pulled25k());
    Click(kPowerRight);
    gauge.Service(6);
    EXPECT_TRUE(Working());
}

TEST_F(RadioService, OnlyTheFirstService10Clears) {
    auto all_on = [&] {
        PowerUp();
        if (!Pulled25k()) Click(kPull25k);
        host.ClearLogs();
        Click(kTestPull);
    };
    all_on();
    ASSERT_EQ(EventIds(), std::vector<uint32_t>{0x103D1}) << "the test knob was in";

    gauge.Service(10);
    host.ClearLogs();
    EXPECT_FALSE(SwitchedOn());
    EXPECT_FALSE(Working()) << "cleared without waiting for service 6";
    EXPECT_FALSE(Pulled25k());
    // The test knob was pushed back in too: pulling it again starts the test.
    all_on();
    EXPECT_EQ(EventIds(), std::vector<uint32_t>{0x103D1});

    // Test knob now pulled, everything on: later resets change nothing.
    for (int i = 0; i < 3; ++i) {
        gauge.Service(10);
        EXPECT_TRUE(SwitchedOn());
        EXPECT_TRUE(Working());
        EXPECT_TRUE(Pulled25k());
    }
    host.ClearLogs();
    Click(kTestPull);
    EXPECT_EQ(EventIds(), std::vector<uint32_t>{0x103D2}) << "the test knob stayed pulled";
}

TEST_F(RadioService, ClickBetweenTwoService10sSurvivesTheSecond) {
    gauge.Service(10);
    Click(kPowerRight);
    gauge.Service(10);
    EXPECT_TRUE(SwitchedOn());
}

// Services other than 6 and 10 (and 10 after the first) neither look anything
// up nor change a cell, in either direction.
TEST_F(RadioService, OtherServiceNumbersDoNothing) {
    const int32_t others[] = {0, 1, 2, 3, 4, 5, 7, 8, 9, 11, 12, 13, 100, 1000, -1, -6, -10, INT_MIN, INT_MAX};

    // Before the first service 10, nothing is cleared.
    Click(kPowerRight);
    Click(kPull25k);
    host.ClearLogs();
    for (int32_t n : others) gauge.Service(n);
    EXPECT_TRUE(host.calls().empty());
    EXPECT_TRUE(SwitchedOn());
    EXPECT_TRUE(Pulled25k());

    // Nothing applies the power rule: working stays working, and the reverse.
    gauge.Service(10);
    PowerUp();
    Supply(0.0);
    host.ClearLogs();
    for (int32_t n : others) gauge.Service(n);
    gauge.Service(10);
    EXPECT_TRUE(host.calls().empty()) << "no lookups";
    EXPECT_TRUE(Working());

    gauge.Service(6);
    ASSERT_FALSE(Working());
    Supply(1.0);
    host.ClearLogs();
    for (int32_t n : others) gauge.Service(n);
    EXPECT_TRUE(host.calls().empty());
    EXPECT_FALSE(Working());
    EXPECT_TRUE(SwitchedOn());
}

}  // namespace
