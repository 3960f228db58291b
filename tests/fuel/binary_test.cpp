/*
 * Runs the shared ModuleBinary checks on KAVORN_FUEL with its two expected bitmaps, 255 and 4096.
 */
#include "module_binary.h"

namespace test {

INSTANTIATE_TEST_SUITE_P(Fuel, ModuleBinary,
                         ::testing::Values(ExpectedModule{"KAVORN_FUEL", {{255, 302, 302, 8}, {4096, 125, 21, 8}}}),
                         DeliverableName);

}  // namespace test
