// KAVORN_CHT's seven routines: which services they call, in which order,
// with which arguments; and the needle callback.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "loaded_module.h"

namespace {

using namespace test;

struct Expected {
    int position;
    std::vector<uint32_t> args;
};

class CylTempRoutines : public ::testing::Test {
protected:
    LoadedModule loaded{"KAVORN_CHT"};
    host::PlacedGauge gauge{loaded.host, *loaded.module};
    Raw header = loaded.header();
    uint32_t root = Address(loaded.root().base);

    uint32_t Routine(int index) const { return header.u32(0x0c + 4 * index); }
    void ExpectCalls(const std::vector<Expected>& expected) {
        auto& calls = loaded.host.calls();
        ASSERT_EQ(calls.size(), expected.size());
        for (size_t i = 0; i < expected.size(); ++i) {
            EXPECT_EQ(calls[i].position, expected[i].position) << "call " << i;
            EXPECT_EQ(calls[i].args, expected[i].args) << "call " << i << " at position " << calls[i].position;
        }
        loaded.host.ClearLogs();
    }
};

TEST_F(CylTempRoutines, InstallHandsOverTheImageSizeOnlyAfterInstallElements) {
    // A decoy in `image` catches a routine that reads it before the host has set it.
    uint32_t decoy[3] = {0, 11, 22};
    *reinterpret_cast<uint32_t*>(const_cast<uint8_t*>(loaded.root().base) + 0x3c) = Address(decoy);
    reinterpret_cast<void(__stdcall*)(void*)>(uintptr_t(Routine(1)))(loaded.module->handle());
    uint32_t image = loaded.root().u32(0x3c);
    ASSERT_NE(image, Address(decoy));
    EXPECT_EQ(Raw(reinterpret_cast<void*>(uintptr_t(image))).u32(4), 138u);
    EXPECT_EQ(Raw(reinterpret_cast<void*>(uintptr_t(image))).u32(8), 138u);
    uint32_t list = loaded.host.calls().at(1).args.at(0);
    uint32_t handle = Address(loaded.module->handle());
    ExpectCalls({{25, {root, handle}}, {32, {list, Address(header.base), image + 4}}, {33, {list, Address(header.base)}}});
}

TEST_F(CylTempRoutines, EachRoutineCallsItsServicesInOrder) {
    gauge.Install();
    uint32_t list = loaded.host.calls().at(1).args.at(0);
    loaded.host.ClearLogs();

    reinterpret_cast<void(__stdcall*)()>(uintptr_t(Routine(2)))();
    auto& calls = loaded.host.calls();
    ASSERT_EQ(calls.size(), 3u);
    uint32_t var_a = calls[1].args.at(0), var_b = calls[2].args.at(0);
    EXPECT_EQ(Raw(reinterpret_cast<void*>(uintptr_t(var_a))).u32(0), 292u);
    EXPECT_EQ(Raw(reinterpret_cast<void*>(uintptr_t(var_b))).u32(0), 298u);
    ExpectCalls({{26, {root}}, {38, {var_a}}, {38, {var_b}}});

    // Update looks nothing up: the extra variables are never read.
    reinterpret_cast<void(__stdcall*)()>(uintptr_t(Routine(3)))();
    ExpectCalls({{27, {root}}});

    for (uint32_t value : {0u, 7u, 0xFFFFFFFFu}) {
        reinterpret_cast<void(__stdcall*)(uint32_t)>(uintptr_t(Routine(4)))(value);
        ExpectCalls({{28, {root, value}}});
    }

    reinterpret_cast<void(__stdcall*)()>(uintptr_t(Routine(5)))();
    ExpectCalls({{29, {root}}});

    for (uint32_t answer : {0u, 1u, 0xDEADBEEFu}) {
        loaded.host.query_result = answer;
        EXPECT_EQ(reinterpret_cast<uint32_t(__stdcall*)()>(uintptr_t(Routine(0)))(), answer);
        ExpectCalls({{24, {root}}});
    }

    reinterpret_cast<void(__stdcall*)()>(uintptr_t(Routine(6)))();
    ExpectCalls({{34, {list, Address(header.base)}}, {31, {root}}});
}

TEST_F(CylTempRoutines, NeedleShowsTheTemperatureUnchanged) {
    gauge.Start();
    const auto* needle = reinterpret_cast<const ElementHeader*>(loaded.chain(1).base);
    const double values[] = {0.0,   200.0, 300.0, 400.0, 500.0, 347.25, -40.0, 1000.0, 1500.0, -1e300,
                             std::numeric_limits<double>::infinity()};
    for (double value : values) {
        loaded.host.variables().SetReal(146, value);
        gauge.Frame();
        EXPECT_EQ(loaded.module->elements.at(needle).reading, value);
        EXPECT_EQ(loaded.chain(1).f64(0x3c + 12), value) << "source value left as the host wrote it";
    }
    loaded.host.variables().SetReal(146, std::nan(""));
    gauge.Frame();
    EXPECT_TRUE(std::isnan(loaded.module->elements.at(needle).reading));
}

TEST_F(CylTempRoutines, CallbackWritesNothing) {
    auto callback = reinterpret_cast<double(__stdcall*)(void*)>(loaded.chain(1).ptr(0x58));
    uint8_t variable[0x1c + 8];
    for (size_t i = 0; i < sizeof variable; ++i) variable[i] = uint8_t(0x40 + i);
    double value = 431.5;
    std::memcpy(variable + 12, &value, 8);
    uint8_t before[sizeof variable];
    std::memcpy(before, variable, sizeof variable);
    EXPECT_EQ(callback(variable), 431.5);
    EXPECT_EQ(std::memcmp(before, variable, sizeof variable), 0);
}

}  // namespace
