// KAVORN_FUEL's seven routines: which services they call, in which order,
// with which arguments; the capacity is initialized once and looked up after
// every element update.
#include <gtest/gtest.h>

#include "loaded_module.h"

namespace {

using namespace test;

struct Expected {
    int position;
    std::vector<uint32_t> args;
};

class FuelRoutines : public ::testing::Test {
protected:
    LoadedModule loaded{"KAVORN_FUEL"};
    Raw header = loaded.header();
    uint32_t root = Address(loaded.root().base);

    template <typename Signature>
    Signature* Routine(int index) const {
        return reinterpret_cast<Signature*>(uintptr_t(header.u32(0x0c + 4 * index)));
    }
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

using Plain = void __stdcall();

TEST_F(FuelRoutines, InstallHandsOverTheDialSizeOnlyAfterInstallElements) {
    // A decoy in `image` catches a routine that reads it before the host has set it.
    uint32_t decoy[3] = {0, 11, 22};
    *reinterpret_cast<uint32_t*>(const_cast<uint8_t*>(loaded.root().base) + 0x3c) = Address(decoy);
    Routine<void __stdcall(void*)>(1)(loaded.module->handle());
    Raw image = loaded.root().at(0x3c);
    ASSERT_NE(image.base, reinterpret_cast<const uint8_t*>(decoy));
    EXPECT_EQ(image.u32(4), 302u);
    EXPECT_EQ(image.u32(8), 302u);
    uint32_t list = loaded.host.calls().at(1).args.at(0);
    ExpectCalls({{25, {root, Address(loaded.module->handle())}},
                 {32, {list, Address(header.base), Address(image.base) + 4}},
                 {33, {list, Address(header.base)}}});
}

TEST_F(FuelRoutines, EachRoutineCallsItsServicesInOrder) {
    host::PlacedGauge gauge(loaded.host, *loaded.module);
    gauge.Install();
    uint32_t list = loaded.host.calls().at(1).args.at(0);
    loaded.host.ClearLogs();

    Routine<Plain>(2)();
    auto& calls = loaded.host.calls();
    ASSERT_EQ(calls.size(), 2u);
    uint32_t capacity = calls[1].args.at(0);
    EXPECT_EQ(Raw(reinterpret_cast<void*>(uintptr_t(capacity))).u32(0), 290u);
    ExpectCalls({{26, {root}}, {38, {capacity}}});

    // The lookup comes after the element update, on the same record, every time.
    for (int i = 0; i < 3; ++i) {
        Routine<Plain>(3)();
        ExpectCalls({{27, {root}}, {40, {capacity}}});
    }
    for (uint32_t value : {0u, 3u, 0xFFFFFFFFu}) {
        Routine<void __stdcall(uint32_t)>(4)(value);
        ExpectCalls({{28, {root, value}}});
    }
    Routine<Plain>(5)();
    ExpectCalls({{29, {root}}});
    for (uint32_t answer : {0u, 1u, 0xCAFEF00Du}) {
        loaded.host.query_result = answer;
        EXPECT_EQ(Routine<uint32_t __stdcall()>(0)(), answer);
        ExpectCalls({{24, {root}}});
    }
    Routine<Plain>(6)();
    ExpectCalls({{34, {list, Address(header.base)}}, {31, {root}}});
}

}  // namespace
