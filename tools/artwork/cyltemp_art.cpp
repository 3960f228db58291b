// KAVORN_CHT artwork: the 138 x 138 dial and the 55 x 7 needle.
#include <cmath>
#include <string>

#include "canvas.h"
#include "fonts.h"
#include "gauges.h"
#include "cyltemp/geometry.h"
#include "scale.h"

namespace art {

namespace {

using namespace cyltemp;

Image Dial() {
    Canvas c(kDialSize, kDialSize);
    const double cx = kDialSize / 2.0, cy = kDialSize / 2.0;
    const DialScale scale = ScaleOf(kPivotX, kPivotY, kScale);
    const double px = scale.pivot_x, py = scale.pivot_y;

    // Bezel lit from the upper left, with a dark lip around the face.
    c.Paint(
        0, 0, kDialSize, kDialSize, [=](double x, double y) { return std::hypot(x - cx, y - cy) <= 68.6; },
        [=](double x, double y) {
            double light = (-(x - cx) - (y - cy)) / (2 * 68.0);
            return Scale(Rgb(62, 63, 67), 1.0 + 0.45 * light);
        });
    c.Ring(cx, cy, 61.0, 62.6, Rgb(96, 97, 102));
    c.Ring(cx, cy, 59.8, 61.0, Rgb(26, 26, 28));

    // Finely speckled near-black face, darker band across its lower part.
    c.Paint(
        0, 0, kDialSize, kDialSize, [=](double x, double y) { return std::hypot(x - cx, y - cy) <= 59.8; },
        [=](double x, double y) {
            int ix = int(x), iy = int(y);
            bool band = y >= 104 && y < 121;
            double base = band ? 15 : 27, grain = band ? 3 : 6;
            double v = base + grain * Speckle(ix, iy, 146);
            return Rgb(int(v), int(v), int(v + 2));
        });
    c.Paint(
        0, 103, kDialSize, 105,
        [=](double x, double y) { return y >= 103.4 && y < 104.2 && std::hypot(x - cx, y - cy) <= 59.8; },
        Rgb(40, 40, 43));

    // Green band from 250 to just past 450, then the red limit at 465.
    c.Arc(px, py, 62.6, 66.4, scale.Direction(250), scale.Direction(458), Rgb(34, 168, 70));
    c.Tick(px, py, scale.Direction(465), 58.0, 67.0, 2.2, Rgb(226, 36, 30));

    const Colour white = Rgb(236, 236, 232);
    for (int value = 200; value <= 500; value += 50) {
        bool numbered = value % 100 == 0;
        c.Tick(px, py, scale.Direction(value), numbered ? 56.5 : 61.0, 67.0, numbered ? 2.2 : 1.6, white);
        if (!numbered) continue;
        double a = scale.Direction(value) * M_PI / 180.0;
        c.Text(kNarrowBold, std::to_string(value), px + 48.5 * std::sin(a), py - 48.5 * std::cos(a), 8.0, white);
    }

    c.Text(kSansBold, "CYL.TEMP", 68.5, 67.0, 7.0, white, 0.3);
    c.Text(kSansBold, "\u00B0F", 68.5, 79.0, 7.5, white);

    // Pivot hub under the needle.
    c.Disc(px, py, 5.2, Rgb(70, 71, 76));
    c.Disc(px, py, 3.6, Rgb(44, 45, 49));
    return c.Resolve();
}

Image Needle() {
    Image image{kNeedleWidth, kNeedleHeight, std::vector<Pixel>(size_t(kNeedleWidth) * kNeedleHeight)};
    const int middle = kNeedleHeight / 2;
    const int tip = kNeedleWidth - 1;
    for (int x = kNeedleBodyStart; x <= tip; ++x) {
        // Full height at the root, a single pixel at the tip.
        int half = int(std::lround(middle * double(tip - x) / (tip - kNeedleBodyStart)));
        for (int y = middle - half; y <= middle + half; ++y) image.at(x, y) = {255, 0, 0, true};
    }
    return image;
}

}  // namespace

std::vector<Picture> DrawCylTemp() { return {{"dial.bmp", Dial()}, {"needle.bmp", Needle()}}; }

const Registration kCylTemp{"cyltemp", DrawCylTemp};

}  // namespace art
