/*
 * Runs the ModuleBinary suite on LUNDAR_TRIM with the bitmaps it must carry.
 */
#include "module_binary.h"

namespace test {

INSTANTIATE_TEST_SUITE_P(Trim, ModuleBinary,
                         ::testing::Values(ExpectedModule{"LUNDAR_TRIM", {{4096, 64, 225, 8}, {8192, 65, 65, 8}}}),
                         DeliverableName);

}  // namespace test
