// KAVORN_FUEL artwork: the 302 x 302 dial graduated 0 to 100 % along the
// needle's 297.6-degree sweep, and the 125 x 21 needle.
#include <algorithm>
#include <cmath>
#include <string>

#include "canvas.h"
#include "fonts.h"
#include "fuel/geometry.h"
#include "gauges.h"
#include "scale.h"

namespace art {

namespace {

using namespace fuel;

// A dark cross-head screw head, lit from the upper left.
void Screw(Canvas& c, double cx, double cy) {
    const double radius = 11.0;
    c.Paint(
        cx - radius, cy - radius, cx + radius, cy + radius,
        [=](double x, double y) { return std::hypot(x - cx, y - cy) <= radius; },
        [=](double x, double y) {
            double light = (-(x - cx) - (y - cy)) / (2 * radius);
            return Scale(Rgb(64, 65, 69), 1.0 + 0.6 * light);
        });
    c.Ring(cx, cy, radius - 1.2, radius, Rgb(34, 34, 37));
    const double a = 0.35, arm = radius - 3.0;
    for (double turn : {0.0, M_PI / 2}) {
        double ux = std::cos(a + turn) * arm, uy = std::sin(a + turn) * arm;
        c.Line(cx - ux, cy - uy, cx + ux, cy + uy, 2.6, Rgb(20, 20, 22));
    }
}

Image Dial() {
    Canvas c(kDialSize, kDialSize);
    const DialScale scale = ScaleOf(kPivotX, kPivotY, kScale);
    const double px = scale.pivot_x, py = scale.pivot_y;

    const double inset = 15.0;
    for (double x : {inset, kDialSize - inset})
        for (double y : {inset, kDialSize - inset}) Screw(c, x, y);

    // Bezel: its outer edge spans exactly the columns and rows it must.
    const double bx = (kBezelLeft + kBezelRight + 1) / 2.0, by = (kBezelTop + kBezelBottom + 1) / 2.0;
    const double bezel = (kBezelRight + 1 - kBezelLeft) / 2.0;
    c.Paint(
        bx - bezel, by - bezel, bx + bezel, by + bezel,
        [=](double x, double y) { return std::hypot(x - bx, y - by) <= bezel; },
        [=](double x, double y) {
            double light = (-(x - bx) - (y - by)) / (2 * bezel);
            return Scale(Rgb(112, 113, 118), 1.0 + 0.5 * light);
        });
    c.Ring(px, py, 118.0, 120.5, Rgb(150, 151, 156));
    c.Ring(px, py, 115.5, 118.0, Rgb(40, 40, 43));
    c.Disc(px, py, 115.5, Rgb(8, 8, 8));

    const Colour white = Rgb(240, 240, 236);
    c.Arc(px, py, 92.0, 104.0, scale.Direction(0), scale.Direction(10), Rgb(178, 178, 174));
    for (int step = 0; step <= 40; ++step) {
        double value = step * 2.5;
        bool long_mark = step % 4 == 0;
        c.Tick(px, py, scale.Direction(value), long_mark ? 92.0 : 104.0, 113.0, long_mark ? 3.4 : 2.0, white);
    }
    for (int value = 0; value <= 100; value += 20) {
        double a = scale.Direction(value) * M_PI / 180.0;
        c.Text(kSansBold, std::to_string(value), px + 76.0 * std::sin(a), py - 76.0 * std::cos(a), 17.0, white);
    }
    c.Text(kSansBold, "%FUEL", px, py + 44.0, 17.0, white, 0.8);

    // Hub under the needle's pivot.
    c.Disc(px, py, 14.0, Rgb(46, 46, 50));
    c.Disc(px, py, 11.5, Rgb(28, 28, 31));
    return c.Resolve();
}

// Column by column, the half-height of the white body about the middle row:
// a short pointed tail, the full-height part round the pivot, a shoulder and
// a long taper to the tip.
int NeedleHalfHeight(int x) {
    const int middle = kNeedleHeight / 2, tip = kNeedleWidth - 1;
    const int shoulder_end = kNeedleHubLast + 22, shoulder_half = 2;
    if (x < kNeedleHubFirst) return middle * x / kNeedleHubFirst;
    if (x <= kNeedleHubLast) return middle;
    if (x <= shoulder_end) {
        // Curving in quickly after the hub, then easing into the shaft.
        double t = double(x - kNeedleHubLast) / (shoulder_end - kNeedleHubLast);
        return int(std::lround(shoulder_half + (middle - shoulder_half) * (1 - t) * (1 - t)));
    }
    return int(std::lround(shoulder_half * double(tip - x) / (tip - shoulder_end)));
}

Image Needle() {
    Image image{kNeedleWidth, kNeedleHeight, std::vector<Pixel>(size_t(kNeedleWidth) * kNeedleHeight)};
    const int middle = kNeedleHeight / 2;
    for (int x = 0; x < kNeedleWidth; ++x) {
        int half = NeedleHalfHeight(x);
        for (int y = middle - half; y <= middle + half; ++y) image.at(x, y) = {255, 255, 255, true};
    }
    return image;
}

}  // namespace

std::vector<Picture> DrawFuel() { return {{"dial.bmp", Dial()}, {"needle.bmp", Needle()}}; }

const Registration kFuel{"fuel", DrawFuel};

}  // namespace art
