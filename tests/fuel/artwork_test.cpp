// KAVORN_FUEL's bitmaps: the needle's shape, the dial's bezel, face and
// screws, and graduations on the directions the host turns the needle to.
// needle_angle.h uses M_PI, which MinGW's strict C++ headers hide unless asked
// for before the first <cmath>.
#define _USE_MATH_DEFINES

#include <gtest/gtest.h>

#include <cmath>

#include "bitmap.h"
#include "loaded_module.h"
#include "needle_angle.h"

namespace {

using namespace test;

// Checks the module's two bitmaps pixel by pixel against known geometry. The needle, bezel and
// screws are scanned in plain pixel coordinates, while graduations, band and numerals are sampled
// in polar form around the pivot: a value becomes a direction through the needle table, then a
// direction and radius become a pixel. Small colour predicates sort that pixel into white, light
// grey or face. Each test gets a freshly loaded module and only reads from it.
constexpr uint32_t kBlack = 0x00000000;  // decoded pure black: transparent
constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr uint32_t kFace = 0xFF080808;  // opaque (8, 8, 8)

int Channel(uint32_t rgba, int shift) { return int((rgba >> shift) & 0xFF); }
int Lowest(uint32_t p) { return std::min({Channel(p, 0), Channel(p, 8), Channel(p, 16)}); }
int Highest(uint32_t p) { return std::max({Channel(p, 0), Channel(p, 8), Channel(p, 16)}); }
bool Whitish(uint32_t p) { return Lowest(p) >= 220; }
// Cannot overlap Whitish, which needs its lowest channel at 220 or more. The spread limit rejects
// tints: (150, 155, 160) passes with 10, (150, 160, 170) fails with 20.
bool LightGrey(uint32_t p) { return Lowest(p) >= 140 && Highest(p) < 220 && Highest(p) - Lowest(p) <= 16; }

class FuelArtwork : public ::testing::Test {
protected:
    // Must stay declared ahead of the bitmaps: members initialise in declaration order, and both
    // are read through this module's handle.
    LoadedModule loaded{"KAVORN_FUEL"};
    host::Bitmap dial = *host::LoadBitmapResource(loaded.module->handle(), 255);
    host::Bitmap needle = *host::LoadBitmapResource(loaded.module->handle(), 4096);

    // The needle table's points, as pixel centres, seen from the pivot's centre.
    const needle::TablePoint rows[2] = {{95.5, 248.5, 0.0}, {212.5, 245.5, 100.0}};
    double Direction(double value) const { return needle::DirectionForValue(rows, 2, 150.5, 150.5, value); }
    // The dial pixel at a distance from the pivot toward a value.
    uint32_t At(double value, double radius) const {
        // Directions run clockwise from straight up and rows grow downward, hence sine for x and a
        // subtracted cosine for y. At 90 degrees and radius 109 this gives x 259.5, y 150.5, so
        // pixel (259, 150).
        double a = Direction(value) * M_PI / 180.0;
        return dial.at(int(std::floor(150.5 + radius * std::sin(a))), int(std::floor(150.5 - radius * std::cos(a))));
    }
};

TEST_F(FuelArtwork, NeedleIsWhiteOnBlackWidestAtItsPivot) {
    ASSERT_EQ(needle.width, 125);
    ASSERT_EQ(needle.height, 21);
    int previous = 0;
    for (int x = 0; x < 125; ++x) {
        SCOPED_TRACE("column " + std::to_string(x));
        int first = -1, last = -1;
        for (int y = 0; y < 21; ++y) {
            uint32_t p = needle.at(x, y);
            ASSERT_TRUE(p == kBlack || p == kWhite) << "row " << y;
            if (p == kWhite) last = y, first = first < 0 ? y : first;
        }
        ASSERT_GE(first, 0) << "every column carries the body";
        // Rows run from 0 to 20, so a span mirrored about row 10 has ends adding up to 20, such as
        // 8 and 12.
        EXPECT_EQ(first + last, 20) << "centred on row 10";
        for (int y = first; y <= last; ++y) EXPECT_EQ(needle.at(x, y), kWhite) << "row " << y;
        int height = last - first + 1;
        // Comparing the two conditions works both ways: a shorter column within 10 to 15 fails,
        // and so does a full one outside it.
        EXPECT_EQ(height == 21, x >= 10 && x <= 15) << "all 21 rows exactly at columns 10 to 15";
        if (x <= 10) {
            EXPECT_GE(height, previous) << "the tail widens toward the pivot";
        } else if (x > 15) {
            EXPECT_LE(height, previous) << "the body tapers toward the tip";
        }
        previous = height;
    }
    // With each column solid and centred on row 10, a black row 9 leaves row 10 as the only white
    // pixel, so both ends are one pixel high.
    EXPECT_EQ(needle.at(0, 9), kBlack) << "pointed tail";
    EXPECT_EQ(needle.at(124, 9), kBlack) << "pointed tip";
    EXPECT_LE(
        [&] {
            int n = 0;
            for (int y = 0; y < 21; ++y) n += needle.at(60, y) == kWhite;
            return n;
        }(),
        5)
        << "a slender shaft well before the tip";
}

TEST_F(FuelArtwork, BezelEdgeFaceAndTransparentSurround) {
    ASSERT_EQ(dial.width, 302);
    ASSERT_EQ(dial.height, 302);
    // The outer edge of the bezel, away from the corner screws.
    int left = 302, right = -1, top = 302, bottom = -1;
    // One index serves as the row for the left and right edges and as the column for top and
    // bottom. The screws' squares end at 28 and resume at 273, so 60 to 241 misses them.
    for (int i = 60; i < 242; ++i) {
        for (int j = 0; j < 302; ++j) {
            if (dial.at(j, i) != kBlack) left = std::min(left, j), right = std::max(right, j);
            if (dial.at(i, j) != kBlack) top = std::min(top, j), bottom = std::max(bottom, j);
        }
    }
    EXPECT_EQ(left, 22);
    EXPECT_EQ(right, 279);
    EXPECT_EQ(top, 21);
    EXPECT_EQ(bottom, 278);

    for (int y = 0; y < 302; ++y) {
        for (int x = 0; x < 302; ++x) {
            // The bezel's centre is not the needle's pivot. Columns 22 to 279 cover 22.0 to 280.0,
            // centre 151; rows 21 to 278 cover 21.0 to 279.0, centre 150; both give radius 129.
            // Pixels from 128 to 130 are left unjudged, as the rim runs through them.
            double r = std::hypot(x + 0.5 - 151.0, y + 0.5 - 150.0);
            bool corner = (x < 32 || x >= 270) && (y < 32 || y >= 270);
            uint32_t p = dial.at(x, y);
            if (r < 128.0) {
                EXPECT_NE(p, kBlack) << "instrument pixel " << x << "," << y << " is transparent";
            } else if (r > 130.0 && !corner) {
                EXPECT_EQ(p, kBlack) << "surround pixel " << x << "," << y;
            }
        }
    }
    // Plain face between the hub, the numerals and the lettering.
    for (auto [x, y] : {std::pair{150, 75}, {110, 150}, {190, 150}, {150, 120}, {150, 175}, {120, 110}})
        EXPECT_EQ(dial.at(x, y), kFace) << "face at " << x << "," << y;
}

TEST_F(FuelArtwork, ADarkScrewHeadInEachCorner) {
    for (auto [cx, cy] : {std::pair{15, 15}, {286, 15}, {15, 286}, {286, 286}}) {
        SCOPED_TRACE("corner near " + std::to_string(cx) + "," + std::to_string(cy));
        int opaque = 0;
        for (int y = cy - 13; y <= cy + 13; ++y)
            for (int x = cx - 13; x <= cx + 13; ++x) {
                uint32_t p = dial.at(x, y);
                if (p == kBlack) continue;
                ++opaque;
                EXPECT_LT(Highest(p), 130) << "dark head at " << x << "," << y;
            }
        // A disc 22 pixels across covers about 380 of the window's 729 pixels, so 300 leaves room
        // for its edge.
        EXPECT_GT(opaque, 300) << "a round head about 22 pixels across";
        EXPECT_NE(dial.at(cx, cy), kBlack);
        EXPECT_EQ(dial.at(cx - 13, cy - 13), kBlack) << "the head is round";
    }
}

TEST_F(FuelArtwork, GraduationsLieWhereTheNeedlePoints) {
    for (int step = 0; step <= 40; ++step) {
        double value = step * 2.5;
        SCOPED_TRACE("value " + std::to_string(value));
        EXPECT_TRUE(Whitish(At(value, 109.0))) << "a mark every 2.5 %";
        // An equality, so short marks must also stop before radius 95.
        EXPECT_EQ(Whitish(At(value, 95.0)), step % 4 == 0) << "long marks every 10 % only";
        // The last step is left out because 101.25 would lie beyond the scale.
        if (step < 40) {
            EXPECT_FALSE(Whitish(At(value + 1.25, 109.0))) << "nothing between two marks";
        }
    }
    // Round the bottom, between the 100 and the 0 marks, the face is bare.
    for (double angle = 150.0; angle <= 205.0; angle += 5.0) {
        // The table's end points lie at about 146.9 and 209.3 degrees, so 150 to 205 stays clear
        // of both end marks.
        double a = angle * M_PI / 180.0;
        EXPECT_EQ(dial.at(int(150.5 + 109 * std::sin(a)), int(150.5 - 109 * std::cos(a))), kFace) << angle;
    }
}

TEST_F(FuelArtwork, LightBandOverTheFirstTenPercent) {
    // Value 5 lies on a short mark's direction, so grey there also shows that the short mark ends
    // outside radius 98.
    for (double value : {1.25, 3.75, 5.0, 6.25, 8.75}) EXPECT_TRUE(LightGrey(At(value, 98.0))) << value;
    for (double value : {11.25, 13.75, 51.25, 98.75}) EXPECT_EQ(At(value, 98.0), kFace) << value;
}

TEST_F(FuelArtwork, NumeralsInsideTheLongMarksAndTheLegendAboveTheEnds) {
    // Counts white pixels in a square, 169 of them for a reach of 6. It shows that lettering is
    // present, not which characters it forms.
    auto white_near = [&](int cx, int cy, int reach) {
        int n = 0;
        for (int y = cy - reach; y <= cy + reach; ++y)
            for (int x = cx - reach; x <= cx + reach; ++x) n += Whitish(dial.at(x, y));
        return n;
    };
    for (int value = 0; value <= 100; value += 20) {
        double a = Direction(value) * M_PI / 180.0;
        int x = int(150.5 + 76 * std::sin(a)), y = int(150.5 - 76 * std::cos(a));
        EXPECT_GT(white_near(x, y, 6), 10) << "numeral " << value;
    }
    // %FUEL: below the centre, above the 0 and 100 numerals.
    EXPECT_GT(white_near(150, 195, 6), 20);
    EXPECT_EQ(white_near(150, 160, 6), 0) << "nothing white just below the hub";
}

}  // namespace
