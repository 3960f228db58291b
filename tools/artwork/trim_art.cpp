// LUNDAR_TRIM artwork: the 64 x 225 slot with its ticks and the 65 x 65 ball
// on its stem, both on pure black.
#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "canvas.h"
#include "gauges.h"
#include "trim/geometry.h"

namespace art {

namespace {

using namespace trim;

using Points = std::vector<std::pair<double, double>>;

// A tall rectangle with its four corners cut off at 45 degrees.
Points Chamfered(double left, double top, double right, double bottom, double cut) {
    return {{left, top + cut},     {left + cut, top},     {right - cut, top},   {right, top + cut},
            {right, bottom - cut}, {right - cut, bottom}, {left + cut, bottom}, {left, bottom - cut}};
}

Image Slot() {
    Canvas c(kSlotWidth, kSlotHeight);
    const Colour outline = Rgb(196, 198, 204);
    // Pixel columns 24 to 40: seventeen columns centred on the slot's centre column.
    const double left = kSlotCentreColumn - 8, right = kSlotCentreColumn + 9;
    const double top = kSlotTop, bottom = kSlotBottom + 1;

    for (int row : kTickRows) {
        c.Rect(left - 14, row - 1, left, row + 2, outline);
        c.Rect(right, row - 1, right + 14, row + 2, outline);
    }
    c.Polygon(Chamfered(left, top, right, bottom, 6.0), outline);
    const double inset = 2.0;
    c.Polygon(Chamfered(left + inset, top + inset, right - inset, bottom - inset, 6.0 - inset * (2 - std::sqrt(2.0))),
              Rgb(28, 44, 112));
    c.Rect(kSlotCentreColumn - 1, top + inset + 3, kSlotCentreColumn + 2, bottom - inset - 3, Rgb(10, 16, 48));
    return c.Resolve();
}

Image Ball() {
    Canvas c(kBallSize, kBallSize);
    const double radius = kSphereDiameter / 2.0;
    const double cx = kSphereLeft + radius, cy = kSphereTop + radius;

    // Stem: a grey rod, rounded across its width by the light.
    const double stem_left = cx - kStemWidth / 2.0;
    c.Paint(
        stem_left, kStemTop, stem_left + kStemWidth, kSphereTop + 1,
        [&](double x, double y) { return x >= stem_left && x < stem_left + kStemWidth && y >= kStemTop; },
        [&](double x, double) {
            double u = (x - cx) / (kStemWidth / 2.0);
            return Scale(Rgb(150, 152, 158), 1.15 - 0.45 * u * u);
        });

    // Sphere lit from straight above and in front: the highlight stands above the centre.
    const double lx = 0.0, ly = -0.62, lz = 0.78;
    c.Paint(
        kSphereLeft, kSphereTop, kSphereLeft + kSphereDiameter, kSphereTop + kSphereDiameter,
        [&](double x, double y) { return std::hypot(x - cx, y - cy) <= radius; },
        [&](double x, double y) {
            double nx = (x - cx) / radius, ny = (y - cy) / radius;
            double nz = std::sqrt(std::max(0.0, 1 - nx * nx - ny * ny));
            double diffuse = std::max(0.0, nx * lx + ny * ly + nz * lz);
            // Half-vector between the light and the viewer.
            double hx = lx, hy = ly, hz = lz + 1, hl = std::sqrt(hx * hx + hy * hy + hz * hz);
            double specular = std::pow(std::max(0.0, (nx * hx + ny * hy + nz * hz) / hl), 40);
            Colour brown = Scale(Rgb(150, 92, 44), 0.30 + 0.85 * diffuse);
            return Mix(brown, Rgb(255, 236, 210), 0.85 * specular);
        });
    return c.Resolve();
}

}  // namespace

std::vector<Picture> DrawTrim() { return {{"slot.bmp", Slot()}, {"ball.bmp", Ball()}}; }

const Registration kTrim{"trim", DrawTrim};

}  // namespace art
