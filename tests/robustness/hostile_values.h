// What a simulator's variables may hold, as the 8 raw bytes a HostVariable
// carries: reals at and past every edge a gauge cares about (NaN, the
// infinities, +-1e300, either side of the 32-bit range, negative zero,
// denormals), and BCD words with nibbles above 9 and stray high bits.
#pragma once

#include <cstdint>
#include <cstring>
#include <limits>
#include <random>

namespace test {

inline uint64_t RawOf(double value) {
    uint64_t raw;
    std::memcpy(&raw, &value, sizeof raw);
    return raw;
}

inline double RealOf(uint64_t raw) {
    double value;
    std::memcpy(&value, &raw, sizeof value);
    return value;
}

inline const double kEdgeReals[] = {
    0.0,
    -0.0,
    0.5,
    0.99,
    1.0,
    1.5,
    1.9999999,
    2.0,
    -1.0,
    -0.5,
    -1.5,
    3.0,
    4.0,
    5.0,
    25.0,
    50.0,
    60.0,
    100.0,
    -5.0,
    -50.0,
    199.99,
    200.0,
    500.0,
    1000.0,
    16383.0,
    -16383.0,
    72.0,
    572.0,
    std::numeric_limits<double>::quiet_NaN(),
    -std::numeric_limits<double>::quiet_NaN(),
    std::numeric_limits<double>::infinity(),
    -std::numeric_limits<double>::infinity(),
    1e300,
    -1e300,
    std::numeric_limits<double>::max(),
    -std::numeric_limits<double>::max(),
    std::numeric_limits<double>::min(),
    std::numeric_limits<double>::denorm_min(),
    -std::numeric_limits<double>::denorm_min(),
    2147483646.0,
    2147483647.0,
    2147483647.5,
    2147483648.0,
    2147483649.0,
    -2147483647.0,
    -2147483648.0,
    -2147483648.5,
    -2147483649.0,
    -2147483650.0,
    4294967295.0,
    4294967296.0,
    -4294967296.0,
    9.3e18,
    -9.3e18,
};

// A signalling NaN and a NaN with a payload, given by their bits.
inline const uint64_t kEdgeBits[] = {0x7FF0000000000001ull, 0xFFF4000000000123ull, 0x7FF8DEADBEEF0000ull};

inline const uint32_t kEdgeWords[] = {
    0x0000, 0x7700, 0x1850, 0x3697, 0x9999, 0x0999,  0xA000,     0x0A00,     0x00A0,     0x000A,     0x1A00,
    0xFAFA, 0xAAAA, 0xFFFF, 0xF0F0, 0x0F0F, 0x1FFFF, 0xFFFF0000, 0xFFFFFFFF, 0x80000000, 0x7FFFFFFF,
};

// One value from the table or around it, reals and words alike, because a
// variable that should hold a word may hold a real and the other way round.
inline uint64_t HostileValue(std::mt19937& random) {
    auto pick = [&](uint32_t n) { return uint32_t(std::uniform_int_distribution<uint32_t>(0, n - 1)(random)); };
    auto word = [&] { return uint64_t(random()); };
    switch (pick(10)) {
    case 0:
    case 1:
    case 2: return RawOf(kEdgeReals[pick(std::size(kEdgeReals))]);
    case 3: return kEdgeBits[pick(std::size(kEdgeBits))];
    case 4:  // small counts and fractions
        return RawOf((int(pick(4001)) - 2000) / double(1 + pick(4) * 3));
    case 5:  // valid BCD
        return pick(10) << 12 | pick(10) << 8 | pick(10) << 4 | pick(10);
    case 6: return kEdgeWords[pick(std::size(kEdgeWords))];
    case 7:  // any four nibbles, now and then with high bits in either word
        return pick(0x10000) | (pick(3) == 0 ? word() << 16 : 0) | (pick(3) == 0 ? word() << 32 : 0);
    case 8: return word() << 32 | word();
    default:  // an edge word above the low 32 bits of a real
        return RawOf(kEdgeReals[pick(std::size(kEdgeReals))]) ^ kEdgeWords[pick(std::size(kEdgeWords))];
    }
}

}  // namespace test
