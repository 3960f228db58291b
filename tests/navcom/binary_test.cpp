/*
 * Checks the built NAVCOM1_ORNAK module's resources, first by giving the shared ModuleBinary suite
 * the bitmaps to expect, then by looking for images that must be absent.
 */
#include "module_binary.h"

namespace test {

// Each row is a bitmap's id, width, height and bits per pixel; 4609 alone has 24.
INSTANTIATE_TEST_SUITE_P(NavCom, ModuleBinary,
                         ::testing::Values(ExpectedModule{"NAVCOM1_ORNAK",
                                                          {{5120, 485, 147, 8},
                                                           {6144, 19, 20, 8},
                                                           {4609, 41, 42, 24},
                                                           {4865, 23, 26, 8},
                                                           {5632, 31, 18, 8},
                                                           {5888, 31, 18, 8}}}),
                         DeliverableName);

// Each icon declares two images but carries only the first, the one its callback selects.
TEST(NavComBinary, IconsCarryOnlyTheirFirstImage) {
    LoadedModule loaded{"NAVCOM1_ORNAK"};
    // Each id is one above an icon's first image, as 5633 follows 5632. Resource type 2 is
    // RT_BITMAP, and null means no such bitmap exists.
    for (int id : {5633, 5889, 6145, 4610, 4866})
        EXPECT_EQ(FindResourceA(loaded.module->handle(), MAKEINTRESOURCEA(id), MAKEINTRESOURCEA(2)), nullptr) << id;
}

}  // namespace test
