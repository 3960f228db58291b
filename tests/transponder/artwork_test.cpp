// XPDR_ORNAK's bitmaps: which are see-through where, and that the face's
// knobs, button, lamp and display window lie where the elements are drawn
// and the mouse areas take their clicks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "bitmap.h"
#include "loaded_module.h"
#include "transponder_fixture.h"

namespace {

using namespace test;

// One pixel split into channels of 0 to 255; transparent is kept apart so that a see-through pixel
// cannot pass for a black one.
struct Rgb {
    int r, g, b;
    bool transparent;
};

// Red is the low byte of the pixel word, then green, then blue, and the top byte decides
// transparency: only a zero there counts as see-through. 0xFF2040C0 gives r 192, g 64, b 32,
// opaque.
Rgb At(const host::Bitmap& bitmap, int x, int y) {
    uint32_t p = bitmap.at(x, y);
    return {int(p & 0xFF), int((p >> 8) & 0xFF), int((p >> 16) & 0xFF), (p >> 24) == 0};
}

constexpr double kDegree = 3.14159265358979323846 / 180;

// Taking the smallest channel asks that all three be bright, so pure red (255, 0, 0) is not white;
// Dark takes the largest for the same reason. A transparent pixel fails White, Light and Dark
// alike, so a false result does not prove that a pixel is opaque.
bool White(Rgb p) { return !p.transparent && std::min({p.r, p.g, p.b}) > 200; }
bool Light(Rgb p) { return !p.transparent && std::min({p.r, p.g, p.b}) > 150; }
bool Dark(Rgb p) { return !p.transparent && std::max({p.r, p.g, p.b}) < 50; }

// The module has to be declared before the face: members are built in order, and the face's
// initialiser already reads from the loaded module.
class TransponderArtwork : public ::testing::Test {
protected:
    LoadedModule loaded{"XPDR_ORNAK"};
    host::Bitmap Load(int id) { return *host::LoadBitmapResource(loaded.module->handle(), id); }
    host::Bitmap face = Load(256);

    // The predicate is a plain function pointer, so a lambda passed here cannot capture anything.
    // Its bool adds 0 or 1 to the total.
    static int Count(const host::Bitmap& b, bool (*test)(Rgb)) {
        int n = 0;
        for (int y = 0; y < b.height; ++y)
            for (int x = 0; x < b.width; ++x) n += test(At(b, x, y));
        return n;
    }
};

TEST_F(TransponderArtwork, FaceHasNoTransparentPixelAndTheDarkLampIsAllTransparent) {
    ASSERT_EQ(face.width, 443);
    ASSERT_EQ(face.height, 115);
    EXPECT_EQ(Count(face, [](Rgb p) { return p.transparent; }), 0);
    host::Bitmap dark = Load(4864);
    EXPECT_EQ(Count(dark, [](Rgb p) { return !p.transparent; }), 0);
}

TEST_F(TransponderArtwork, LitLampIsARoundAmberLampOnBlack) {
    host::Bitmap lit = Load(4865);
    // The picture is 12 by 11, so (6, 5) is its middle; the four corners checked below being
    // see-through is what makes the lamp round.
    Rgb centre = At(lit, 6, 5);
    EXPECT_FALSE(centre.transparent);
    EXPECT_GT(centre.r, 200);
    EXPECT_GT(centre.r, centre.g);
    EXPECT_GT(centre.g, centre.b);
    for (auto [x, y] : {std::pair{0, 0}, {11, 0}, {0, 10}, {11, 10}}) EXPECT_TRUE(At(lit, x, y).transparent);
}

TEST_F(TransponderArtwork, IdentGlassesAreOpaqueDullPinkishGreyAndBrightRedOrange) {
    host::Bitmap dark = Load(5376), lit = Load(5377);
    EXPECT_EQ(Count(dark, [](Rgb p) { return p.transparent; }), 0);
    EXPECT_EQ(Count(lit, [](Rgb p) { return p.transparent; }), 0);
    // Both glasses are 27 by 15; the sample is in the middle column, two rows below the middle
    // one.
    Rgb d = At(dark, 13, 9), l = At(lit, 13, 9);
    EXPECT_GT(d.r, d.g);
    EXPECT_LT(d.r - d.b, 40) << "dull";
    EXPECT_GT(l.r, 220);
    EXPECT_GT(l.r - l.b, 120) << "bright red-orange";
    EXPECT_GT(l.g, l.b);
}

TEST_F(TransponderArtwork, EachKnobPicturePointsAtItsPosition) {
    // Degrees clockwise from straight up, in the order of the knob pictures.
    const double directions[5] = {270, 315, 0, 45, 90};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE("knob picture " + std::to_string(5120 + i));
        host::Bitmap knob = Load(5120 + i);
        ASSERT_EQ(knob.width, 28);
        ASSERT_EQ(knob.height, 28);
        for (int j = 0; j < 5; ++j) {
            double a = directions[j] * kDegree;
            // Screen y grows downward, hence the minus before the cosine. A point 8 pixels from
            // the centre towards 45 degrees is (14 + 5.66, 14 - 5.66), cut to (19, 8).
            int x = int(14 + 8 * std::sin(a)), y = int(14 - 8 * std::cos(a));
            // All five directions are tried on each picture, so a pointer that is missing, doubled
            // or turned the wrong way fails as well.
            EXPECT_EQ(White(At(knob, x, y)), i == j) << "towards " << directions[j] << " degrees";
        }
        EXPECT_FALSE(At(knob, 14, 14).transparent);
    }
}

TEST_F(TransponderArtwork, OnlyTheAltPictureCoversItsSquareWithTheFacesGreyGrain) {
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE("knob picture " + std::to_string(5120 + i));
        host::Bitmap knob = Load(5120 + i);
        std::set<int> greys;
        for (int y = 0; y < 28; ++y) {
            for (int x = 0; x < 28; ++x) {
                // Distances run from pixel centres to the picture's centre, and whatever lies
                // within 14.5 is left to the knob itself. Pixel (0, 0) is 19.1 away and is
                // checked; (0, 14) is 13.5 away and is skipped.
                if (std::hypot(x + 0.5 - 14, y + 0.5 - 14) < 14.5) continue;
                Rgb p = At(knob, x, y);
                // Index 3 is picture 5123, the ALT position. The others must leave the corners to
                // the face below them.
                if (i != 3) {
                    EXPECT_TRUE(p.transparent) << x << "," << y;
                    continue;
                }
                ASSERT_FALSE(p.transparent) << x << "," << y;
                EXPECT_TRUE(p.r >= 30 && p.r <= 90 && std::abs(p.r - p.g) < 8) << "dark grey at " << x << "," << y;
                greys.insert(p.r);
                // The surround is the face beneath it, so no seam shows.
                Rgb under = At(face, 37 + x, 39 + y);
                EXPECT_TRUE(p.r == under.r && p.g == under.g && p.b == under.b) << x << "," << y;
            }
        }
        if (i == 3) {
            // A flat fill would give one grey; five different red values show that the grain is
            // there.
            EXPECT_GE(greys.size(), 5u) << "noisy";
        }
    }
}

TEST_F(TransponderArtwork, FaceCarriesTheModeKnobAndItsLetteringWhereTheKnobPictureSits) {
    // The picture's corner is at (37, 39) on the face and its side is 28, so its centre is (51,
    // 53). The point 16 to the left, at x 35, is already outside the square.
    EXPECT_TRUE(Dark(At(face, 51, 53))) << "round black knob under the picture";
    EXPECT_TRUE(Dark(At(face, 51 - 12, 53)));
    EXPECT_FALSE(Dark(At(face, 51 - 16, 53 + 10))) << "panel beside the knob";
    // Some white lettering beside each position, outside the picture's square.
    const double directions[5] = {270, 315, 0, 45, 90};
    for (double d : directions) {
        double a = d * kDegree;
        // The search box is 13 by 9 pixels round a point 29 from the knob's centre. Towards 90
        // degrees that point is (80, 53), so columns 74 to 86 are searched, clear of the picture,
        // which ends at column 64. One light pixel is enough.
        int cx = int(51 + 29 * std::sin(a)), cy = int(53 - 29 * std::cos(a));
        bool lettered = false;
        for (int y = cy - 4; y <= cy + 4; ++y)
            for (int x = cx - 6; x <= cx + 6; ++x) lettered |= Light(At(face, x, y));
        EXPECT_TRUE(lettered) << "no lettering towards " << d << " degrees";
    }
}

TEST_F(TransponderArtwork, FaceFramesTheIdentGlassAndOpensTheLampWhereTheirPicturesSit) {
    // A light frame round the glass, inside the IDENT button's mouse box.
    for (auto [x, y] : {std::pair{102, 39}, {132, 39}, {117, 30}}) {
        // The glass covers columns 104 to 130 from row 32 down, so these points lie just left of
        // it, just right of it and just above it.
        Rgb p = At(face, x, y);
        EXPECT_FALSE(Dark(p)) << x << "," << y;
    }
    bool word = false;
    for (int y = 20; y < 30; ++y)
        for (int x = 104; x < 131; ++x) word |= Light(At(face, x, y));
    EXPECT_TRUE(word) << "IDENT lettering above the glass";
    // The lamp opening is dark in its middle, in a lighter bezel.
    EXPECT_TRUE(Dark(At(face, 116, 83)));
    EXPECT_GT(At(face, 116, 77).r, 70) << "bezel above the opening";
}

TEST_F(TransponderArtwork, DigitsSitOnTheGreenishGlassOfTheDisplayWindow) {
    // Left edges of the four digits. A block 16 wide and 23 high is checked at each, and the first
    // pixel that is not glass ends the test.
    const int positions[4] = {168, 240, 313, 388};
    for (int x0 : positions) {
        for (int y = 20; y < 43; ++y) {
            for (int x = x0; x < x0 + 16; ++x) {
                Rgb p = At(face, x, y);
                ASSERT_TRUE(p.g > p.r && p.g > p.b && p.g < 90) << "not glass at " << x << "," << y;
            }
        }
    }
}

TEST_F(TransponderArtwork, CodeKnobsAreGreyWithAWhiteDotWhereTheirHalvesMeet) {
    const double centres[4] = {172, 247.5, 321.5, 396};
    for (double cx : centres) {
        SCOPED_TRACE("knob at x " + std::to_string(cx));
        // Centres that fall between two pixels are cut down: 247.5 samples the dot at 247 and the
        // knob's grey at 240 and 254.
        int x = int(cx);
        EXPECT_TRUE(White(At(face, x, 58)));
        for (int dx : {-7, 7}) {
            Rgb p = At(face, int(cx + dx), 58);
            EXPECT_TRUE(p.r > 80 && std::abs(p.r - p.b) < 12) << "grey knob at offset " << dx;
        }
        EXPECT_FALSE(White(At(face, int(cx - 14), 58))) << "panel beside the knob";
    }
}

}  // namespace
