// A reference model of KAVORN_FUEL's needle, written from its rule apart from
// the module's code.
#pragma once

#include <cmath>

// Each step must be an IEEE double, as the module's is, whatever precision
// the x87 unit is left at.
#if !defined(__SSE2_MATH__)
#error "fuel_model.h computes in SSE2: build with -msse2 -mfpmath=sse"
#endif

namespace test {

// The quantity as a percentage of the capacity, scaled before dividing and
// held between 0 and 100; NaN reads 0.
inline double FuelReading(double quantity, double capacity) {
    double percent = quantity * 100.0 / capacity;
    if (percent > 100.0) return 100.0;
    return percent < 0.0 || std::isnan(percent) ? 0.0 : percent;
}

}  // namespace test
