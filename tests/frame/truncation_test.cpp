// The frame's one rule for turning a host real into a 32-bit integer.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "module.h"

namespace {

// Runs a table of doubles through TruncateToInt32 to pin down both truncation and range: the
// fraction goes first, so 2147483647.99 still gives INT32_MAX and -2147483648.99 INT32_MIN. One
// whole step further out, and for infinities and NaN of either sign, the answer is INT32_MIN,
// which therefore doubles as a legitimate result.
TEST(TruncateToInt32, TruncatesTowardZeroAndGivesInt32MinOutsideTheRange) {
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        double value;
        int32_t expected;
    } cases[] = {
        {0.0, 0},
        {-0.0, 0},
        {0.99, 0},
        {1.0, 1},
        {1.9, 1},
        {-1.9, -1},
        {72.5, 72},
        {2147483647.0, INT32_MAX},
        {2147483647.99, INT32_MAX},
        {-2147483648.0, INT32_MIN},
        {-2147483648.99, INT32_MIN},
        {2147483648.0, INT32_MIN},
        {-2147483649.0, INT32_MIN},
        {1e300, INT32_MIN},
        {-1e300, INT32_MIN},
        {inf, INT32_MIN},
        {-inf, INT32_MIN},
        {std::nan(""), INT32_MIN},
        {-std::nan(""), INT32_MIN},
        {std::numeric_limits<double>::denorm_min(), 0},
    };
    for (const auto& c : cases) EXPECT_EQ(TruncateToInt32(c.value), c.expected) << "value " << c.value;
}

}  // namespace
