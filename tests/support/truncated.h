// The one real-to-integer rule of every module, written again here so that
// the reference models do not borrow the modules' own code.
#pragma once

#include <climits>
#include <cmath>
#include <cstdint>

namespace test {

// Toward zero; NaN, the infinities and values outside the 32-bit range give
// INT32_MIN, as the x86 conversion instruction does.
inline int32_t Truncated(double v) {
    if (std::isnan(v) || v >= 2147483648.0 || v <= -2147483649.0) return INT32_MIN;
    return int32_t(std::trunc(v));
}

}  // namespace test
