// LUNDAR_TRIM's bitmaps: the slot and its ticks on their rows, the ball and
// its stem where the records place them, pure black everywhere else.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "bitmap.h"
#include "loaded_module.h"

namespace {

using namespace test;

constexpr uint32_t kBlack = 0x00000000;  // decoded pure black: transparent

// Red sits in the lowest byte, green at shift 8 and blue at shift 16, so 0x00302010 gives 0x10,
// 0x20 and 0x30; the top byte is not looked at.
int Channel(uint32_t rgba, int shift) { return int((rgba >> shift) & 0xFF); }
int Brightness(uint32_t rgba) { return Channel(rgba, 0) + Channel(rgba, 8) + Channel(rgba, 16); }
// The dimmest channel must reach 150 and the spread stay within 20: 150, 160, 170 passes, 150,
// 160, 171 does not.
bool LightGrey(uint32_t rgba) {
    int r = Channel(rgba, 0), g = Channel(rgba, 8), b = Channel(rgba, 16);
    return std::min({r, g, b}) >= 150 && std::max({r, g, b}) - std::min({r, g, b}) <= 20;
}

// The module is declared before the bitmaps because members are initialized in that order and both
// loads need its handle.
class TrimArtwork : public ::testing::Test {
protected:
    LoadedModule loaded{"LUNDAR_TRIM"};
    host::Bitmap slot = *host::LoadBitmapResource(loaded.module->handle(), 4096);
    host::Bitmap ball = *host::LoadBitmapResource(loaded.module->handle(), 8192);
};

TEST_F(TrimArtwork, SlotRunsFromRow25To199AroundColumn32) {
    ASSERT_EQ(slot.width, 64);
    ASSERT_EQ(slot.height, 225);
    for (int y = 0; y < 225; ++y) {
        bool inside = y >= 25 && y <= 199;
        EXPECT_EQ(slot.at(32, y) != kBlack, inside) << "column 32, row " << y;
    }
    // These rows miss all the tick rows, so walking outward from column 32 to the last pixel
    // before black measures the slot alone.
    for (int y : {40, 100, 180}) {
        int left = 32, right = 32;
        while (slot.at(left - 1, y) != kBlack) --left;
        while (slot.at(right + 1, y) != kBlack) ++right;
        EXPECT_EQ(32 - left, right - 32) << "row " << y;
        EXPECT_TRUE(LightGrey(slot.at(left, y))) << "outline, row " << y;
        EXPECT_TRUE(LightGrey(slot.at(right, y))) << "outline, row " << y;
        // Three columns in from the left edge is past the outline and still short of the centre
        // stripe.
        uint32_t fill = slot.at(left + 3, y);
        EXPECT_GT(Channel(fill, 16), Channel(fill, 0) + 30) << "blue fill, row " << y;
        EXPECT_LT(Brightness(slot.at(32, y)), Brightness(fill)) << "darker centre stripe, row " << y;
    }
    // Chamfered ends: the end rows are narrower than the body.
    auto width = [&](int y) {
        // Counts across the whole row, ticks included, which is why the rows compared below are
        // ones without ticks.
        int n = 0;
        for (int x = 0; x < 64; ++x) n += slot.at(x, y) != kBlack;
        return n;
    };
    EXPECT_LT(width(25), width(100));
    EXPECT_LT(width(199), width(100));
}

// Five centres with a row either side make 15 expected rows; comparing whole sets fails on a
// missing row as well as on an extra one.
TEST_F(TrimArtwork, TicksAreThreeRowsThickOnBothSidesOnTheirRows) {
    const std::set<int> centres = {33, 73, 112, 151, 191};
    std::set<int> expected;
    for (int c : centres) expected.insert({c - 1, c, c + 1});
    // A column on each side of the slot, clear of its outline.
    for (int x : {18, 46}) {
        std::set<int> rows;
        for (int y = 0; y < 225; ++y) {
            uint32_t p = slot.at(x, y);
            if (p == kBlack) continue;
            EXPECT_TRUE(LightGrey(p)) << "tick pixel " << x << "," << y;
            rows.insert(y);
        }
        EXPECT_EQ(rows, expected) << "column " << x;
    }
}

TEST_F(TrimArtwork, BallIsABrownSphereOnAGreyStemAndBlackAround) {
    ASSERT_EQ(ball.width, 65);
    ASSERT_EQ(ball.height, 65);
    // The edges follow from the centre: 38.5 - 22.5 = 16 and 38.5 + 22.5 = 61, the first row past
    // the sphere.
    const double cx = 32.5, cy = 38.5, radius = 22.5;  // rows 16 to 60, columns 10 to 54
    int brightest = 0, brightest_y = -1;
    for (int y = 0; y < 65; ++y) {
        for (int x = 0; x < 65; ++x) {
            uint32_t p = ball.at(x, y);
            // Distance is taken from the pixel's middle, and pixels within 0.8 of the edge are
            // left open because rounding may put them on either side.
            double r = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
            // The stem is decided first, since most of it lies beyond the radius and would
            // otherwise have to be black.
            bool stem = x >= 28 && x <= 36 && y >= 3 && y <= 15;
            if (stem) {
                EXPECT_NE(p, kBlack) << "stem pixel " << x << "," << y;
                EXPECT_LE(std::abs(Channel(p, 0) - Channel(p, 16)), 24) << "grey stem " << x << "," << y;
            } else if (r < radius - 0.8) {
                ASSERT_NE(p, kBlack) << "sphere pixel " << x << "," << y;
                EXPECT_GT(Channel(p, 0), Channel(p, 16)) << "brown sphere " << x << "," << y;
                // The strict comparison keeps the topmost row among equally bright ones.
                if (Brightness(p) > brightest) brightest = Brightness(p), brightest_y = y;
            } else if (r > radius + 0.8) {
                EXPECT_EQ(p, kBlack) << "outside pixel " << x << "," << y;
            }
        }
    }
    // Closes the band left open above: pixel (32, 61) is 23.0 from the centre, too near for the
    // outside check, but must be black because it is below row 60.
    for (int y = 0; y < 65; ++y) {
        for (int x = 0; x < 65; ++x) {
            bool in_box = (x >= 10 && x <= 54 && y >= 16 && y <= 60) || (x >= 28 && x <= 36 && y >= 3 && y <= 15);
            if (!in_box) {
                EXPECT_EQ(ball.at(x, y), kBlack) << x << "," << y;
            }
        }
    }
    EXPECT_LT(brightest_y, 38) << "the highlight stands above the centre";
}

}  // namespace
