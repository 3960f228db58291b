// The modules' own arithmetic at each x87 precision equals IEEE double
// arithmetic, as the reference models work it out in SSE2: FuelPercent's
// reading and TrimSlotClick's value, on the cases where a wider or narrower
// x87 result rounds differently, and on many more drawn at random.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "fuel_model.h"
#include "loaded_module.h"
#include "trim_model.h"
#include "x87_precision.h"

namespace {

using namespace test;

// Calls one routine from each of two loaded modules directly, over many inputs at each x87
// precision, and compares the results with the reference models. Both tests start the gauge first,
// because the records and function pointers they need are found through the logged host calls and
// the module's own structures. Inputs are then written straight into the module's records. Only
// the module calls run inside RunAtPrecision; results are collected there and compared with the
// models afterwards.
struct FuelCase {
    double quantity, capacity;
};

std::vector<FuelCase> FuelCases() {
    std::vector<FuelCase> cases = {
        {5.35577136051802, 121899.51032954291},  // the 64-bit quotient rounds twice
        {1.0, 3.0},                              // a 24-bit quotient loses 29 bits
        {50.0, 75.0},
        {1e307, 1e308},  // the product is already infinite as a double
        {-1e307, 1e308},
        {1e-320, 3.0},  // a denormal product
        {4.9e-324, 7.0},
        {0.0, 0.0},
    };
    // The fixed seed keeps the drawn cases the same from run to run, so a failure can be repeated.
    std::mt19937_64 random(11);
    std::uniform_real_distribution<double> capacity(1.0, 200000.0), fraction(0.0, 1.0);
    for (int i = 0; i < 3000; ++i) {
        // Capacity is at least 1, so no drawn case divides by zero, and the quantity is a fraction
        // of it: capacity 1000 with fraction 0.25 gives quantity 250.
        double c = capacity(random);
        cases.push_back({c * fraction(random), c});
    }
    return cases;
}

TEST(FuelPercentAtEachPrecision, EqualsIeeeDouble) {
    LoadedModule loaded{"KAVORN_FUEL"};
    host::PlacedGauge gauge{loaded.host, *loaded.module};
    gauge.Start();
    uint8_t* capacity = nullptr;
    // The loop has no break, so the record of the last call at position 38 is the one kept.
    for (const host::ServiceCall& call : loaded.host.calls())
        if (call.position == 38) capacity = reinterpret_cast<uint8_t*>(uintptr_t(call.args[0]));
    ASSERT_NE(capacity, nullptr) << "the capacity was never initialized";
    auto fuel_percent = reinterpret_cast<double(__stdcall*)(void*)>(loaded.chain(1).ptr(0x58));

    const std::vector<FuelCase> cases = FuelCases();
    for (const Precision& precision : kPrecisions) {
        SCOPED_TRACE(precision.name);
        std::vector<double> returned, left;
        RunAtPrecision(precision, [&] {
            for (const FuelCase& c : cases) {
                // The routine gets a fresh zeroed record for each case, with the quantity at
                // offset 12. The capacity goes into the module's own record, which carries over
                // from case to case and so must be rewritten each time.
                uint8_t variable[0x1c] = {};
                std::memcpy(variable + 12, &c.quantity, 8);
                std::memcpy(capacity + 12, &c.capacity, 8);
                returned.push_back(fuel_percent(variable));
                // The routine overwrites the quantity with its reading, so the same eight bytes
                // are read back as the second result.
                left.push_back(Raw(variable).f64(12));
            }
        });
        ASSERT_EQ(returned.size(), cases.size());
        int differing = 0;
        for (size_t i = 0; i < cases.size(); ++i) {
            const double expected = FuelReading(cases[i].quantity, cases[i].capacity);
            // The reading left in memory must equal the model exactly. The returned one is
            // compared after ThroughX87, since a 32-bit stdcall function returns a double in an
            // x87 register. A NaN would count as differing, even against a NaN.
            if (left[i] == expected && returned[i] == ThroughX87(expected, precision)) continue;
            // Only the first five differences are printed, but all are counted.
            if (++differing <= 5)
                ADD_FAILURE() << std::hexfloat << "quantity " << cases[i].quantity << ", capacity " << cases[i].capacity
                              << ": returned " << returned[i] << ", left " << left[i] << ", IEEE double " << expected;
        }
        EXPECT_EQ(differing, 0) << "of " << cases.size() << " cases";
    }
}

// Clicks down the slot at several installed heights, y from the top row.
struct TrimSweep {
    int32_t height;
    int32_t rows;
};
// The two tallest slots are clicked only in their top 2500 rows; the sweeps make 6898 clicks in
// all.
constexpr TrimSweep kTrimSweeps[] = {{225, 225}, {224, 224}, {450, 450}, {999, 999}, {4097, 2500}, {30001, 2500}};

TEST(TrimSlotClickAtEachPrecision, EqualsIeeeDouble) {
    LoadedModule loaded{"LUNDAR_TRIM"};
    host::PlacedGauge gauge{loaded.host, *loaded.module};
    gauge.Start();
    // A reference into the module's own image record, so setting the height below changes what the
    // mouse function works with.
    auto& image = *reinterpret_cast<HostImageRecord*>(uintptr_t(loaded.root().u32(0x3c)));
    const uint8_t* slot_area = nullptr;
    // Adding 0x2c steps over the first mouse area to the second, whose function pointer is read
    // from offset 0x24.
    for (const host::ServiceCall& call : loaded.host.calls())
        if (call.position == 32) slot_area = reinterpret_cast<const uint8_t*>(uintptr_t(call.args[0])) + 0x2c;
    ASSERT_NE(slot_area, nullptr) << "the install routine handed over no mouse areas";
    auto click = reinterpret_cast<int32_t(__stdcall*)(void*, uint32_t)>(Raw(slot_area).ptr(0x24));

    // The 24-bit x87 quotient of this click truncates to one less.
    ASSERT_EQ(TrimValue(2029, 30001), 14148);
    for (const Precision& precision : kPrecisions) {
        SCOPED_TRACE(precision.name);
        // Events are matched to clicks by position, so those of the previous precision must go
        // first.
        loaded.host.ClearLogs();
        RunAtPrecision(precision, [&] {
            for (const TrimSweep& sweep : kTrimSweeps) {
                image.height = sweep.height;
                for (int32_t y = 0; y < sweep.rows; ++y) {
                    int32_t point[2] = {20, y};
                    click(point, kLeftClick);
                }
            }
        });
        const auto& events = loaded.host.key_events();
        size_t next = 0, differing = 0;
        // Walks the sweeps in the same order as the clicks, so event number next belongs to this
        // height and row.
        for (const TrimSweep& sweep : kTrimSweeps)
            for (int32_t y = 0; y < sweep.rows; ++y, ++next) {
                ASSERT_LT(next, events.size()) << "one key event per click";
                const int32_t expected = TrimValue(y, sweep.height);
                if (events[next].value == expected) continue;
                if (++differing <= 5)
                    ADD_FAILURE() << "h = " << sweep.height << ", y = " << y << ": sent " << events[next].value
                                  << ", IEEE double " << expected;
            }
        // Catches surplus events, which the loop above would not notice.
        EXPECT_EQ(next, events.size());
        EXPECT_EQ(differing, 0u);
    }
}

}  // namespace
