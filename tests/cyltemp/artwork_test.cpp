// KAVORN_CHT's bitmaps: the needle pixel for pixel, the dial's transparent
// corners, opaque face and marks on the directions the needle takes.
#include <gtest/gtest.h>

#include <cmath>

#include "bitmap.h"
#include "loaded_module.h"

namespace {

using namespace test;

constexpr uint32_t kBlack = 0x00000000;  // decoded pure black: transparent
// Red sits in the lowest byte and alpha in the highest, the order in which the mark test below
// unpacks a pixel.
constexpr uint32_t kRed = 0xFF0000FF;

// Builds a module and decodes both bitmaps for each test. The module must stay declared first, as
// the bitmaps are read through its handle.
class CylTempArtwork : public ::testing::Test {
protected:
    LoadedModule loaded{"KAVORN_CHT"};
    host::Bitmap dial = *host::LoadBitmapResource(loaded.module->handle(), 4096);
    host::Bitmap needle = *host::LoadBitmapResource(loaded.module->handle(), 8192);
};

// Finds the first and last red row of each column. In a bitmap seven rows high, a sum of 6 means
// the span is symmetrical about row 3, as with rows 2 to 4.
TEST_F(CylTempArtwork, NeedleIsPureRedOnPureBlackFromColumn15ToItsPoint) {
    ASSERT_EQ(needle.width, 55);
    ASSERT_EQ(needle.height, 7);
    for (int x = 0; x < 55; ++x) {
        int first = -1, last = -1;
        for (int y = 0; y < 7; ++y) {
            uint32_t p = needle.at(x, y);
            ASSERT_TRUE(p == kBlack || p == kRed) << "pixel " << x << "," << y;
            if (p == kRed) last = y, first = first < 0 ? y : first;
        }
        if (x < 15) {
            EXPECT_EQ(first, -1) << "column " << x << " must be black";
            continue;
        }
        ASSERT_GE(first, 0) << "column " << x << " belongs to the body";
        EXPECT_EQ(first + last, 6) << "column " << x << " centred on the middle row";
        // The two ends alone would let a black gap between them pass.
        for (int y = first; y <= last; ++y) EXPECT_EQ(needle.at(x, y), kRed);
    }
    // One pixel at the tip, on the middle row.
    EXPECT_EQ(needle.at(54, 3), kRed);
    EXPECT_EQ(needle.at(54, 2), kBlack);
    EXPECT_EQ(needle.at(54, 4), kBlack);
}

TEST_F(CylTempArtwork, DialIsRoundWithAnOpaqueFace) {
    ASSERT_EQ(dial.width, 138);
    ASSERT_EQ(dial.height, 138);
    for (int y = 0; y < 138; ++y) {
        for (int x = 0; x < 138; ++x) {
            // Distances run from pixel centres to the bitmap's centre at 69,69. The ring from 67
            // to 70 is left unchecked, so the edge may fall either way there.
            double r = std::hypot(x + 0.5 - 69, y + 0.5 - 69);
            if (r > 70) {
                EXPECT_EQ(dial.at(x, y), kBlack) << "corner pixel " << x << "," << y;
            } else if (r < 67) {
                EXPECT_NE(dial.at(x, y), kBlack) << "face pixel " << x << "," << y << " is transparent";
            }
        }
    }
}

TEST_F(CylTempArtwork, NumberedMarksLieOnTheTableDirections) {
    // Rows 1 to 4 of the needle table: 200, 300, 400 and 500.
    const int points[][2] = {{23, 41}, {49, 26}, {83, 26}, {113, 41}};
    for (auto [px, py] : points) {
        // The direction runs from 67,91, the needle's position in its record, through the table
        // point, and the sample lies 63 pixels along it. For 23,41 the offset is -44,-50 with
        // length about 66.6, which leads to pixel 25,44.
        double dx = px - 67.0, dy = py - 91.0, len = std::hypot(dx, dy);
        int x = int(67.5 + dx / len * 63), y = int(91.5 + dy / len * 63);
        uint32_t p = dial.at(x, y);
        int r = p & 0xFF, g = (p >> 8) & 0xFF, b = (p >> 16) & 0xFF;
        // Testing the weakest channel demands a pale mark: a strongly coloured one fails however
        // bright it is.
        EXPECT_GT(std::min({r, g, b}), 150) << "no white mark at " << x << "," << y << " toward " << px << "," << py;
    }
}

}  // namespace
