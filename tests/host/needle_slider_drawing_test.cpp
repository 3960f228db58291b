// What the host draws for first-generation gauges: KAVORN_CHT's needle on its
// numbered marks, and the first-generation fixture's long-way needle, still
// slider axis, transparent black and scaled placements.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "cyltemp/geometry.h"
#include "drawing.h"
#include "elements.h"
#include "fixture_geometry.h"
#include "limits_geometry.h"
#include "loaded_module.h"

namespace {

using namespace test;

// Red needle pixels, weighted by how far they are from the dial's colours.
double Redness(Rgb c) { return c.r > 120 && c.g < 90 && c.b < 90 ? (c.r - std::max(c.g, c.b)) / 255.0 : 0.0; }

class CylTempDrawing : public ::testing::Test {
protected:
    LoadedModule loaded{"KAVORN_CHT"};
    host::PlacedGauge gauge{loaded.host, *loaded.module};
    const double pivot_x = cyltemp::kPivotX + 0.5, pivot_y = cyltemp::kPivotY + 0.5;

    host::Canvas At(double value) {
        loaded.host.variables().SetReal(146, value);
        gauge.Frame();
        return Drawn(gauge);
    }
    // How far the needle's body (the red between the hub and the numerals)
    // lies from the ray from the pivot in a direction.
    double OffRay(const host::Canvas& canvas, double direction) {
        Found red = Look(canvas, Redness, pivot_x, pivot_y, 20, 48);
        EXPECT_GT(red.count, 20) << "no needle drawn";
        return DistanceFromRay(pivot_x, pivot_y, direction, red.x, red.y);
    }
    double RowDirection(int row) {
        return needle::Direction(pivot_x, pivot_y, cyltemp::kScale[row].x + 0.5, cyltemp::kScale[row].y + 0.5);
    }
};

// The needle bitmap's axis runs one row beside its pivot, so its body lies
// a pixel off the ray through the pivot; a wrong angle puts it far off.
constexpr double kOffAxis = 1.5;

TEST_F(CylTempDrawing, NeedlePointsAtEachNumberedMark) {
    for (int row = 1; row <= 4; ++row) {
        double value = cyltemp::kScale[row].value;
        SCOPED_TRACE(value);
        host::Canvas canvas = At(value);
        double off = OffRay(canvas, RowDirection(row));
        EXPECT_GE(off, 0) << "pointing away from the mark";
        EXPECT_LT(off, kOffAxis);
        // Turned about the right point: the body starts 11 pixels out and the
        // tip ends 50 out (the dial's red limit mark lies beyond 58).
        Found red = Look(canvas, Redness, pivot_x, pivot_y, 0, 56);
        EXPECT_NEAR(red.nearest, 11.0, 1.5);
        EXPECT_NEAR(red.furthest, 50.0, 1.5);
    }
    EXPECT_TRUE(loaded.host.faults().empty());
}

TEST_F(CylTempDrawing, BetweenRowsTheAngleIsLinearInValue) {
    // 350 lies halfway between the 300 and 400 rows, which are 29 degrees apart.
    double low = RowDirection(2), sweep = std::fmod(RowDirection(3) - low + 360, 360);
    double off = OffRay(At(350), low + sweep / 2);
    EXPECT_GE(off, 0);
    EXPECT_LT(off, kOffAxis);
}

TEST_F(CylTempDrawing, ValuesOutsideTheTableRestOnTheEndRows) {
    const struct {
        double value;
        int row;
    } cases[] = {{-40, 0}, {-1e300, 0}, {std::nan(""), 0}, {1500, 5}, {std::numeric_limits<double>::infinity(), 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        double off = OffRay(At(c.value), RowDirection(c.row));
        EXPECT_GE(off, 0);
        EXPECT_LT(off, kOffAxis);
    }
}

TEST_F(CylTempDrawing, CornersOutsideTheBezelShowThePanel) {
    host::Canvas canvas = At(300);
    for (auto [x, y] : {std::pair{0, 0}, {137, 0}, {0, 137}, {137, 137}}) EXPECT_EQ(canvas.at(x, y), kBlue);
    EXPECT_NE(canvas.at(69, 69), kBlue) << "the dial's near-black face is opaque";
}

class FirstGenerationFixture : public ::testing::Test {
protected:
    LoadedModule loaded{"fixture_first_generation", "fixtures"};

    host::Canvas At(host::PlacedGauge& gauge, double needle, double slider) {
        loaded.host.variables().SetReal(fixture::first::kNeedleToken, needle);
        loaded.host.variables().SetReal(fixture::first::kSliderToken, slider);
        gauge.Frame();
        return Drawn(gauge);
    }
};

double Whiteness(Rgb c) {
    // The needle is white over grey 128: how far a pixel went from grey to white.
    if (c.r != c.g || c.g != c.b || c.r <= 128) return 0.0;
    return (c.r - 128) / 127.0;
}

TEST_F(FirstGenerationFixture, TwoRowsSweepClockwiseTheLongWayRound) {
    using namespace fixture::first;
    host::PlacedGauge gauge(loaded.host, *loaded.module);
    const double px = kPivotX + 0.5, py = kPivotY + 0.5;
    // Rows at 225 degrees (lower left) and 135 degrees (lower right): 270 degrees
    // clockwise over the top. The short way, through the bottom, would put 50 at 180.
    const struct {
        double value;
        double direction;
    } cases[] = {{0, 225}, {100.0 / 3, 315}, {50, 0}, {200.0 / 3, 45}, {100, 135}, {-20, 225}, {150, 135}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        Found white = Look(At(gauge, c.value, 0), Whiteness, px, py, 6, 25);
        ASSERT_GT(white.count, 20);
        EXPECT_LT(AngleBetween(needle::Direction(px, py, white.x, white.y), c.direction), 1.0);
    }
}

TEST_F(FirstGenerationFixture, TurnedNeedleHasSmoothEdgesAndNoDarkFringe) {
    using namespace fixture::first;
    host::PlacedGauge gauge(loaded.host, *loaded.module);
    for (double value : {7.0, 20.0, 41.3}) {
        SCOPED_TRACE(value);
        host::Canvas canvas = At(gauge, value, 0);
        int blended = 0;
        for (int y = kPivotY - 30; y <= kPivotY + 30; ++y)
            for (int x = kPivotX - 30; x <= kPivotX + 30; ++x) {
                Rgb c = ColourAt(canvas, x, y);
                if (x >= kSliderX && x < kSliderX + kSliderSize && y >= kSliderY && y < kSliderY + kSliderSize)
                    continue;
                // Black bleeding from the bitmap's transparent border would darken the edge.
                ASSERT_GE(std::min({c.r, c.g, c.b}), 128) << "at " << x << "," << y;
                if (c.r > 128 && c.r < 255) ++blended;
            }
        EXPECT_GT(blended, 20) << "edges are resampled, not stepped";
    }
}

TEST_F(FirstGenerationFixture, SliderMovesUpForPositiveValuesAndItsXAxisWithoutVariableStaysStill) {
    using namespace fixture::first;
    host::PlacedGauge gauge(loaded.host, *loaded.module);
    const struct {
        double value;
        int top;
    } cases[] = {{0, kSliderY},   {5, kSliderY - 10},  {-7.5, kSliderY + 15},
                 {0.2, kSliderY}, {0.3, kSliderY - 1}, {std::nan(""), kSliderY}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        Found orange = Look(At(gauge, 50, c.value), Exactly({255, 128, 0}));
        EXPECT_EQ(orange.count, kSliderSize * kSliderSize);
        EXPECT_EQ(orange.top, c.top);
        EXPECT_EQ(orange.left, kSliderX) << "the x axis has token 0: its stale value and scale must not move it";
    }
}

TEST_F(FirstGenerationFixture, PureBlackOfTheBackgroundIsTransparent) {
    using namespace fixture::first;
    host::PlacedGauge gauge(loaded.host, *loaded.module);
    host::Canvas canvas = At(gauge, 50, 0);
    EXPECT_EQ(Look(canvas, Exactly({0, 0, 255})).count, kHoleSize * kHoleSize);
    EXPECT_EQ(ColourAt(canvas, kHoleSize, kHoleSize), (Rgb{128, 128, 128}));
}

// A host of its own for each placement: the fixture's would be a second host.
TEST(FirstGenerationPlacedAnew, AtAnotherSizeEverythingScales) {
    using namespace fixture::first;
    const struct { int x, y, width, height; } placements[] = {{0, 0, 160, 160}, {7, 3, 160, 80}, {0, 0, 40, 40}};
    for (const auto& p : placements) {
        SCOPED_TRACE(std::to_string(p.width) + "x" + std::to_string(p.height));
        double sx = p.width / double(kSize), sy = p.height / double(kSize);
        host::Host host;
        auto loaded = host::GaugeModule::Load(host, ModulePath("fixture_first_generation", "fixtures"));
        ASSERT_TRUE(loaded) << loaded.message();
        auto& module = *loaded;
        host::PlacedGauge gauge(host, *module, p.x, p.y, p.width, p.height);
        gauge.Start();
        EXPECT_EQ(gauge.width(), p.width);
        EXPECT_EQ(gauge.height(), p.height);
        host.variables().SetReal(kNeedleToken, 50);
        host.variables().SetReal(kSliderToken, 5);
        gauge.Frame();
        host::Canvas canvas = Drawn(gauge);

        // Scaled edges blend: a pixel counts as what covers most of it.
        Found hole = Look(canvas, [](Rgb c) { return c.b > 190 && c.r < 70 ? 1.0 : 0.0; });
        double outside = canvas.width * canvas.height - p.width * p.height;
        EXPECT_NEAR(hole.count, outside + kHoleSize * sx * kHoleSize * sy, kHoleSize * (sx + sy));
        Found slider = Look(canvas, [](Rgb c) { return c.r > 190 && c.b < 64 && c.g > 96 && c.g < 160 ? 1.0 : 0.0; });
        EXPECT_NEAR(slider.left, p.x + kSliderX * sx, 1);
        EXPECT_NEAR(slider.top, p.y + (kSliderY - 10) * sy, 1);
        EXPECT_NEAR(slider.right - slider.left + 1, kSliderSize * sx, 1);
        // At 50 the needle stands straight up from the scaled pivot.
        double px = p.x + (kPivotX + 0.5) * sx, py = p.y + (kPivotY + 0.5) * sy;
        Found white = Look(canvas, Whiteness, px, py, 3 * std::min(sx, sy), 1e9);
        EXPECT_NEAR(white.x, px, 1.0);
        EXPECT_LT(white.y, py);
        EXPECT_NEAR(py - white.top, (kNeedleWidth - 2 - kNeedlePivotX + 0.5) * sy, 1.5) << "needle length scales";
        EXPECT_TRUE(host.faults().empty());
    }
}

// A needle's table is read up to its 64th row; a table said to be longer is
// refused, though every row lies in the module.
TEST(NeedleTable, OfTheLongestLengthIsDrawnAndOneRowLongerRefused) {
    LoadedModule loaded{"fixture_limits", "fixtures"};
    host::PlacedGauge gauge{loaded.host, *loaded.module};
    gauge.Frame();
    host::Canvas canvas = Drawn(gauge);
    const struct {
        int chain_index;
        uint32_t rows;
        size_t refusals;
    } needles[] = {{1, fixture::limits::kLongestTable, 0}, {2, fixture::limits::kLongestTable + 1, 1}};
    for (const auto& n : needles) {
        SCOPED_TRACE(n.rows);
        ASSERT_EQ(loaded.chain(n.chain_index).u32(0x74), n.rows);
        std::string refusal =
            host::ElementName(*loaded.module,
                              reinterpret_cast<const ElementHeader*>(loaded.chain(n.chain_index).base)) +
            ": needle has no usable table";
        size_t refusals = 0;
        for (const std::string& f : loaded.host.faults()) refusals += f.rfind(refusal, 0) == 0;
        EXPECT_EQ(refusals, n.refusals);
    }
    const Point pivot = fixture::limits::kNeedlePivot;
    EXPECT_GT(Look(canvas, Whiteness, pivot.x + 0.5, pivot.y + 0.5, 0, 20).count, 10)
        << "the needle with the longest table is drawn";
}

}  // namespace
