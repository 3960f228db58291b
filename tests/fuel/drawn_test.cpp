// KAVORN_FUEL as the panel draws it: the needle, turned about the dial's
// centre, points at the painted 0, 50 and 100 graduations, and the reading's
// limits show in the picture (more fuel than capacity reads 100, a quantity
// that is no number reads 0).
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <numbers>

#include "drawn_panel.h"

namespace {

using namespace test;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// The needle's pivot, as a pixel centre.
constexpr double kPivotX = 150.5, kPivotY = 150.5;

double DirectionTo(double x, double y) {
    double d = std::atan2(x - kPivotX, kPivotY - y) * 180.0 / std::numbers::pi;
    return d < 0 ? d + 360.0 : d;
}

double AngleBetween(double a, double b) {
    double d = std::fmod(std::fabs(a - b), 360.0);
    return d > 180.0 ? 360.0 - d : d;
}

// Where a reading should point: clockwise from the 0 point (95, 248) over
// the top to the 100 point (212, 245), 297.6 degrees in all.
double ExpectedDirection(double percent) {
    double zero = DirectionTo(95.5, 248.5), hundred = DirectionTo(212.5, 245.5);
    double sweep = std::fmod(hundred - zero + 360.0, 360.0);
    return std::fmod(zero + sweep * percent / 100.0, 360.0);
}

bool Whitish(uint32_t p) { return std::min({host::Red(p), host::Green(p), host::Blue(p)}) >= 220; }

struct Needle {
    double direction = 0;  // of its axis, from the weighted centre of its shaft
    double reach = 0;      // furthest drawn pixel from the pivot
    double pivot_cover = 0;
};

// The needle drawn alone on the panel colour: white, so its red channel is
// how much of each pixel it covers.
Needle Measure(const host::Canvas& alone) {
    Needle n;
    double sx = 0, sy = 0, sum = 0;
    for (int y = 0; y < alone.height; ++y)
        for (int x = 0; x < alone.width; ++x) {
            double cover = host::Red(alone.at(x, y)) / 255.0;
            if (cover <= 0) continue;
            double r = std::hypot(x + 0.5 - kPivotX, y + 0.5 - kPivotY);
            if (cover >= 0.5) n.reach = std::max(n.reach, r);
            if (r < 20 || r > 110) continue;
            sx += cover * (x + 0.5), sy += cover * (y + 0.5), sum += cover;
        }
    if (sum > 0) n.direction = DirectionTo(sx / sum, sy / sum);
    n.pivot_cover = host::Red(alone.at(150, 150)) / 255.0;
    return n;
}

// The direction of the painted graduation nearest a direction: the centre of
// the white mark pixels between radii 100 and 118 within half a mark's
// spacing (2.5 % is 7.4 degrees).
double GraduationNear(const host::Bitmap& dial, double direction, bool* found) {
    double sx = 0, sy = 0;
    int n = 0;
    for (int y = 0; y < dial.height; ++y)
        for (int x = 0; x < dial.width; ++x) {
            double r = std::hypot(x + 0.5 - kPivotX, y + 0.5 - kPivotY);
            if (r < 100 || r > 118 || !Whitish(dial.at(x, y))) continue;
            if (AngleBetween(DirectionTo(x + 0.5, y + 0.5), direction) > 3.5) continue;
            sx += x + 0.5, sy += y + 0.5, ++n;
        }
    *found = n > 10;
    return n ? DirectionTo(sx / n, sy / n) : 0.0;
}

class FuelDrawn : public ::testing::Test {
protected:
    GaugeOnPanel fuel{"KAVORN_FUEL"};
    const host::Bitmap& dial = fuel.Picture(255);

    // Two frames: an update uses the capacity the previous one fetched.
    void Show(double quantity, double capacity) {
        fuel.host.variables().SetReal(305, quantity);
        fuel.host.variables().SetReal(290, capacity);
        fuel.panel.Frame();
        fuel.panel.Frame();
    }
    // The same frame with the dial hidden, so the needle stands alone.
    host::Canvas NeedleAlone() {
        auto* flags = reinterpret_cast<uint8_t*>(fuel.gauge().module().root()) + 0x30;
        uint32_t kept;
        std::memcpy(&kept, flags, 4);
        uint32_t hidden = kept | 0x40000000;
        std::memcpy(flags, &hidden, 4);
        host::Canvas alone = fuel.Draw();
        std::memcpy(flags, &kept, 4);
        return alone;
    }
};

TEST_F(FuelDrawn, NeedlePointsAtThePaintedGraduationOfItsReading) {
    ASSERT_TRUE(fuel.placed());
    const struct {
        double quantity;
        double capacity;
        double shows;
        const char* name;
    } cases[] = {
        {0.0, 52.0, 0.0, "empty"},         {26.0, 52.0, 50.0, "half"},
        {52.0, 52.0, 100.0, "full"},       {80.0, 52.0, 100.0, "over-capacity"},  // held at 100
        {kNaN, 52.0, 0.0, "nan-quantity"},                                        // no number reads 0
        {-5.0, 52.0, 0.0, "negative"},     {10.0, 0.0, 100.0, "no-capacity"},     // +infinity, held at 100
    };
    std::map<double, host::Canvas> first_drawn;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Show(c.quantity, c.capacity);
        host::Canvas drawn = fuel.Draw();
        KeepDrawing(drawn, std::string("fuel-") + c.name);

        Needle needle = Measure(NeedleAlone());
        EXPECT_LT(AngleBetween(needle.direction, ExpectedDirection(c.shows)), 0.5)
            << "needle at " << needle.direction << " degrees, " << c.shows << " % lies at "
            << ExpectedDirection(c.shows);
        bool found = false;
        double mark = GraduationNear(dial, needle.direction, &found);
        ASSERT_TRUE(found) << "no graduation near the needle at " << needle.direction << " degrees";
        EXPECT_LT(AngleBetween(needle.direction, mark), 0.5) << "graduation at " << mark;
        // 0, 50 and 100 are long marks: they reach further in.
        double a = mark * std::numbers::pi / 180.0;
        EXPECT_TRUE(Whitish(dial.at(int(kPivotX + 95 * std::sin(a)), int(kPivotY - 95 * std::cos(a)))))
            << "the needle's graduation is a long one";
        // Turned about its own pivot (10, 10) at the dial's centre: from the
        // hub, 114 pixels out to its tip, which reaches into the graduations.
        EXPECT_GT(needle.pivot_cover, 0.9);
        EXPECT_NEAR(needle.reach, 114.0, 1.5);

        // In the whole picture the needle lies over the dial along its axis,
        // and the dial shows just beyond its tip.
        for (double r = 12; r <= 110; r += 2) {
            int x = int(kPivotX + r * std::sin(a)), y = int(kPivotY - r * std::cos(a));
            EXPECT_TRUE(Whitish(drawn.at(x, y))) << "needle missing " << r << " pixels out";
        }
        for (double r = 117; r <= 124; r += 1) {
            int x = int(kPivotX + r * std::sin(a)), y = int(kPivotY - r * std::cos(a));
            EXPECT_EQ(drawn.at(x, y), dial.at(x, y)) << "needle drawn " << r << " pixels out";
        }

        // A reading held at a limit is drawn exactly as the limit itself.
        auto [earlier, fresh] = first_drawn.try_emplace(c.shows, drawn);
        if (!fresh) {
            EXPECT_TRUE(earlier->second.pixels == drawn.pixels) << "differs from the drawing of " << c.shows;
        }
    }
    EXPECT_TRUE(fuel.host.faults().empty()) << fuel.host.faults().front();
}

}  // namespace
