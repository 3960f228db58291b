// Drawing a placed gauge for a test, and looking at what was drawn.
#pragma once

#include <cmath>
#include <functional>
#include <numbers>

#include "canvas.h"
#include "gauge.h"
#include "gauge_renderer.h"
#include "needle_angle.h"

namespace test {

constexpr uint32_t kBlue = 0xFFFF0000;  // opaque (0, 0, 255): unlike anything the gauges draw

// A placed gauge and its renderer, which keeps what it prepared (and the
// faults it already noted) from one drawing to the next.
struct Drawing {
    host::PlacedGauge& gauge;
    host::GaugeRenderer renderer{gauge};

    host::Canvas Draw(uint32_t background = kBlue) {
        host::Canvas canvas;
        canvas.Reset(gauge.x() + gauge.width(), gauge.y() + gauge.height(), background);
        renderer.Draw(canvas);
        return canvas;
    }
};

inline host::Canvas Drawn(host::PlacedGauge& gauge, uint32_t background = kBlue) {
    return Drawing{gauge}.Draw(background);
}

struct Rgb {
    int r, g, b;
};

inline Rgb ColourAt(const host::Canvas& canvas, int x, int y) {
    uint32_t p = canvas.at(x, y);
    return {int(host::Red(p)), int(host::Green(p)), int(host::Blue(p))};
}

inline bool operator==(Rgb a, Rgb b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

// Pixels the test is looking for, weighted by how strongly they match.
using Weight = std::function<double(Rgb)>;

struct Found {
    double count = 0;                                            // total weight
    double x = 0, y = 0;                                         // weighted centre of the pixel centres
    double nearest = 1e9, furthest = 0;                          // distance of matching pixels from a point
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;  // bounding box, inclusive
};

// Looks at the pixels whose centre lies between two radii of (cx, cy).
inline Found Look(const host::Canvas& canvas, const Weight& weight, double cx = 0, double cy = 0, double min_radius = 0,
                  double max_radius = 1e9) {
    Found f;
    for (int y = 0; y < canvas.height; ++y)
        for (int x = 0; x < canvas.width; ++x) {
            double r = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
            if (r < min_radius || r > max_radius) continue;
            double w = weight(ColourAt(canvas, x, y));
            if (w <= 0) continue;
            f.count += w;
            f.x += w * (x + 0.5);
            f.y += w * (y + 0.5);
            if (w >= 0.5) {
                f.nearest = std::min(f.nearest, r);
                f.furthest = std::max(f.furthest, r);
                f.left = std::min(f.left, x);
                f.right = std::max(f.right, x);
                f.top = std::min(f.top, y);
                f.bottom = std::max(f.bottom, y);
            }
        }
    if (f.count > 0) f.x /= f.count, f.y /= f.count;
    return f;
}

inline Weight Exactly(Rgb colour) {
    return [colour](Rgb c) { return c == colour ? 1.0 : 0.0; };
}

// How far a point lies from the ray leaving (x0, y0) in a direction (degrees
// clockwise from up); negative when it lies behind the start.
inline double DistanceFromRay(double x0, double y0, double direction, double x, double y) {
    double a = direction * std::numbers::pi / 180.0;
    double dx = std::sin(a), dy = -std::cos(a);
    double along = (x - x0) * dx + (y - y0) * dy;
    double across = std::fabs((x - x0) * dy - (y - y0) * dx);
    return along < 0 ? -1 : across;
}

// Degrees between two directions, the short way.
inline double AngleBetween(double a, double b) {
    double d = std::fmod(std::fabs(a - b), 360.0);
    return d > 180 ? 360 - d : d;
}

}  // namespace test
