// Test cases that end the way a broken test program ends, for the harness's
// own test (harness_test.py): each is picked with --gtest_filter. Only the
// first passes; every other one must make the suite report a failure.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <cstdlib>

namespace {

void BreakpointAtExit() { __debugbreak(); }

TEST(Probe, Passes) { SUCCEED(); }

TEST(Probe, Fails) { EXPECT_EQ(1 + 1, 3) << "this case fails on purpose"; }

// An unhandled breakpoint, as a gauge's int3 once escaped the guard.
TEST(Probe, Breakpoint) { __debugbreak(); }

// Read back through a volatile, so that the compiler cannot see the null
// and put a trap instruction in place of the write.
TEST(Probe, AccessViolation) {
    volatile uintptr_t nowhere = 0;
    *reinterpret_cast<volatile int*>(nowhere) = 1;
}

// What a crash debugger did to a crashed test program: it ended it with 0,
// before its last case.
TEST(Probe, EndsTheProcessWithZero) { ExitProcess(0); }

// Passes, and crashes once the report is written, as the program ends.
TEST(Probe, CrashesAtExit) { std::atexit(BreakpointAtExit); }

}  // namespace
