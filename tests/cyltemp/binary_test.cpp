/*
 * Runs the shared ModuleBinary checks on KAVORN_CHT with its two expected bitmaps.
 */
#include "module_binary.h"

namespace test {

INSTANTIATE_TEST_SUITE_P(CylTemp, ModuleBinary,
                         ::testing::Values(ExpectedModule{"KAVORN_CHT", {{4096, 138, 138, 8}, {8192, 55, 7, 8}}}),
                         DeliverableName);

}  // namespace test
