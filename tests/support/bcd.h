// The BCD words the radios' host variables carry.
#pragma once

#include <cstdint>

namespace test {

// The BCD word of a number 0 to 9999.
inline uint32_t Bcd(int n) { return uint32_t((n / 1000) << 12 | (n / 100 % 10) << 8 | (n / 10 % 10) << 4 | (n % 10)); }

}  // namespace test
