// FuelPercent: the quantity as a percentage of the capacity, held between 0
// and 100, left in the needle's source record; and which capacity an update
// sees.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "loaded_module.h"

namespace {

using namespace test;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

class FuelPercent : public ::testing::Test {
protected:
    LoadedModule loaded{"KAVORN_FUEL"};
    host::PlacedGauge gauge{loaded.host, *loaded.module};
    Raw needle = loaded.chain(1);
    const ElementHeader* needle_element = reinterpret_cast<const ElementHeader*>(needle.base);

    // The module's own capacity record, as the initialize routine hands it over.
    uint8_t* Capacity() {
        for (const host::ServiceCall& call : loaded.host.calls())
            if (call.position == 38) return reinterpret_cast<uint8_t*>(uintptr_t(call.args[0]));
        ADD_FAILURE() << "the capacity was never initialized";
        return nullptr;
    }
    double Reading() const { return loaded.module->elements.at(needle_element).readings[0]; }
    double SourceValue() const { return needle.f64(0x3c + 12); }
};

const struct {
    double capacity;
    double quantity;
    double percent;
} kCases[] = {
    {50.0, 25.0, 50.0},
    {50.0, 50.0, 100.0},
    {50.0, 60.0, 100.0},  // held at 100
    {50.0, -5.0, 0.0},    // held at 0
    {50.0, 0.0, 0.0},
    {0.0, 10.0, 100.0},  // +infinity
    {0.0, 0.0, 0.0},     // 0 / 0 is NaN
    {0.0, -10.0, 0.0},   // -infinity
    {-50.0, 25.0, 0.0},
    {-50.0, -25.0, 50.0},
    {50.0, kNaN, 0.0},
    {kNaN, 25.0, 0.0},
    {50.0, kInf, 100.0},
    {50.0, -kInf, 0.0},
    {kInf, kInf, 0.0},
    {3.0, 1.0, 100.0 / 3.0},  // scaled first: (1 / 3) x 100 would end one bit lower
    // Each step is a double: 1e307 x 100 is already infinite, so this is not 10.
    {1e308, 1e307, 100.0},
};

TEST_F(FuelPercent, ReturnsAndLeavesThePercentageInTheRecordItIsHanded) {
    gauge.Start();
    uint8_t* capacity = Capacity();
    ASSERT_NE(capacity, nullptr);
    auto callback = reinterpret_cast<double(__stdcall*)(void*)>(needle.ptr(0x58));
    for (const auto& c : kCases) {
        SCOPED_TRACE("capacity " + std::to_string(c.capacity) + ", quantity " + std::to_string(c.quantity));
        std::memcpy(capacity + 12, &c.capacity, 8);
        // A variable record with every byte but the value marked.
        uint8_t variable[0x1c];
        std::memset(variable, 0x5A, sizeof variable);
        std::memcpy(variable + 12, &c.quantity, 8);
        double result = callback(variable);
        EXPECT_EQ(result, c.percent);
        EXPECT_EQ(Raw(variable).f64(12), c.percent);
        for (size_t i = 0; i < sizeof variable; ++i) {
            if (i < 12 || i >= 20) {
                EXPECT_EQ(variable[i], 0x5A) << "byte " << i << " of the record";
            }
        }
        EXPECT_EQ(std::memcmp(capacity + 12, &c.capacity, 8), 0) << "the capacity is only read";
    }
}

TEST_F(FuelPercent, ThroughTheHostTheSourceHoldsThePercentageAfterEachUpdate) {
    for (const auto& c : kCases) {
        SCOPED_TRACE("capacity " + std::to_string(c.capacity) + ", quantity " + std::to_string(c.quantity));
        loaded.host.variables().SetReal(290, c.capacity);
        loaded.host.variables().SetReal(305, c.quantity);
        gauge.Frame();  // fetches the capacity after the update
        gauge.Frame();
        EXPECT_EQ(Reading(), c.percent);
        EXPECT_EQ(SourceValue(), c.percent);
    }
}

TEST_F(FuelPercent, AnUpdateUsesTheCapacityFetchedBeforeIt) {
    auto& store = loaded.host.variables();
    store.SetReal(290, 50.0);
    store.SetReal(305, 25.0);
    gauge.Start();  // initializing fills the capacity: 50
    store.SetReal(290, 100.0);
    const struct {
        double capacity_in_store;  // set before the frame
        double percent;
    } frames[] = {
        {100.0, 50.0},                // still the initialized 50; fetches 100 afterwards
        {100.0, 25.0}, {25.0, 25.0},  // 25 is fetched only after this update
        {25.0, 100.0}, {40.0, 100.0}, {40.0, 62.5}, {0.0, 62.5}, {0.0, 100.0},  // 25 / 0
        {80.0, 100.0}, {80.0, 31.25},
    };
    for (size_t i = 0; i < std::size(frames); ++i) {
        store.SetReal(290, frames[i].capacity_in_store);
        gauge.Frame();
        EXPECT_EQ(Reading(), frames[i].percent) << "frame " << i;
    }
}

TEST_F(FuelPercent, FirstUpdateUsesWhatInitializingLeft) {
    // The store has no capacity: the first update divides by 0.
    loaded.host.variables().SetReal(305, 12.0);
    gauge.Start();
    gauge.Frame();
    EXPECT_EQ(Reading(), 100.0);
    loaded.host.variables().SetReal(305, -12.0);
    gauge.Frame();
    EXPECT_EQ(Reading(), 0.0);
}

}  // namespace
