// The x87 precision control a host thread may leave set when it calls a
// module, and what the call leaves behind on the x87 unit. A test that uses
// this is compiled for SSE2 arithmetic (-msse2 -mfpmath=sse): its own values
// are then IEEE double whatever the precision, and its code never holds one
// on the x87 stack while the unit is read.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>

namespace test {

// Every exception masked and rounding to nearest; only the precision differs.
struct Precision {
    const char* name;
    uint16_t control;
};

// 24-bit: what a 3D renderer commonly leaves; 53-bit: the Windows default;
// 64-bit: what a fresh x87 unit starts with.
inline constexpr Precision kPrecisions[] = {{"24-bit", 0x007F}, {"53-bit", 0x027F}, {"64-bit", 0x037F}};

struct X87State {
    uint16_t control;
    uint16_t tags;  // 0xFFFF: every register empty
};

inline X87State ReadX87() {
    struct {
        uint32_t control, status, tags, rest[4];
    } environment;
    // fnstenv masks every exception once it has stored: put the word back.
    asm volatile("fnstenv %0\n\tfldcw %0" : "=m"(environment) : : "memory");
    return {uint16_t(environment.control), uint16_t(environment.tags)};
}

inline void LoadControlWord(uint16_t control) { asm volatile("fldcw %0" : : "m"(control) : "memory"); }

// A double as it arrives in st(0), where a module returns its reals, with
// the precision set: on an x86 processor the value itself, as loading does
// not round; QEMU's x87 emulation, under which the tests may run, rounds the
// load to the precision. A returned real can carry no more than this.
inline double ThroughX87(double value, const Precision& precision) {
    const uint16_t caller = ReadX87().control;
    double loaded;
    asm volatile("fldcw %2\n\tfldl %1\n\tfstpl %0\n\tfldcw %3"
                 : "=m"(loaded)
                 : "m"(value), "m"(precision.control), "m"(caller)
                 : "memory");
    return loaded;
}

// Runs `run` with the precision set, fails the test unless it leaves that
// control word and an empty stack behind, and restores the caller's word.
template <typename Run>
void RunAtPrecision(const Precision& precision, Run run) {
    const uint16_t caller = ReadX87().control;
    LoadControlWord(precision.control);
    run();
    const X87State after = ReadX87();
    LoadControlWord(caller);
    EXPECT_EQ(after.control, precision.control) << "control word changed";
    EXPECT_EQ(after.tags, 0xFFFF) << "x87 stack not empty";
}

}  // namespace test
