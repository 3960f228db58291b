/*
 * Gives the shared ModuleBinary tests their transponder case: the module's name and a row for each
 * bitmap, starting with its resource id, width and height.
 */
#include "module_binary.h"

namespace test {

// The sizes must agree with the coordinates the artwork tests sample. DeliverableName supplies the
// ending of the instance's test name.
INSTANTIATE_TEST_SUITE_P(Transponder, ModuleBinary,
                         ::testing::Values(ExpectedModule{"XPDR_ORNAK",
                                                          {{256, 443, 115, 8},
                                                           {4864, 12, 11, 8},
                                                           {4865, 12, 11, 8},
                                                           {5120, 28, 28, 8},
                                                           {5121, 28, 28, 8},
                                                           {5122, 28, 28, 8},
                                                           {5123, 28, 28, 8},
                                                           {5124, 28, 28, 8},
                                                           {5376, 27, 15, 8},
                                                           {5377, 27, 15, 8}}}),
                         DeliverableName);

}  // namespace test
