// KAVORN_CHT's needle: the temperature shown unchanged, and a callback that
// writes nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "loaded_module.h"

namespace {

using namespace test;

// The gauge is built from the loaded host and module, so it must be declared after them.
class CylTempRoutines : public ::testing::Test {
protected:
    LoadedModule loaded{"KAVORN_CHT"};
    host::PlacedGauge gauge{loaded.host, *loaded.module};
};

// Sets variable 146, runs a frame and compares the needle's first reading exactly. The values go
// beyond the table's range of 0 to 1000, so a reading clamped to its ends would fail.
TEST_F(CylTempRoutines, NeedleShowsTheTemperatureUnchanged) {
    gauge.Start();
    const auto* needle = reinterpret_cast<const ElementHeader*>(loaded.chain(1).base);
    const double values[] = {0.0,
                             200.0,
                             300.0,
                             400.0,
                             500.0,
                             347.25,
                             -40.0,
                             1000.0,
                             1500.0,
                             -1e300,
                             std::numeric_limits<double>::infinity()};
    for (double value : values) {
        loaded.host.variables().SetReal(146, value);
        gauge.Frame();
        EXPECT_EQ(loaded.module->elements.at(needle).readings[0], value);
        // The source variable starts at 0x3c in the needle and its double lies 12 bytes further
        // on.
        EXPECT_EQ(loaded.chain(1).f64(0x3c + 12), value) << "source value left as the host wrote it";
    }
    // NaN is unequal even to itself, so it cannot join the list above.
    loaded.host.variables().SetReal(146, std::nan(""));
    gauge.Frame();
    EXPECT_TRUE(std::isnan(loaded.module->elements.at(needle).readings[0]));
}

TEST_F(CylTempRoutines, CallbackWritesNothing) {
    auto callback = reinterpret_cast<double(__stdcall*)(void*)>(loaded.chain(1).ptr(0x58));
    // Eight bytes beyond the 0x1c of the record catch a write past its end, and the rising pattern
    // gives each byte a distinct value before the double goes in at offset 12.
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
