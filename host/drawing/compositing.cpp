/*
 * Blends pictures, resampled pictures and coverage masks over a canvas. Each drawing function
 * first cuts its work to the clip and the canvas, then walks panel rows, subtracting the canvas's
 * left wherever it indexes into one. DrawMapped averages bilinear taps in floating point and
 * rounds once per pixel before blending; Scaled reuses it by lending its output as the canvas.
 */
#include "compositing.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace host {

namespace {

struct Sum {
    float r = 0, g = 0, b = 0, a = 0;
    void Add(uint32_t p, float weight) {
        // Transparent texels add nothing, but their weight is still spent: a pixel half off an
        // opaque image ends up half covered.
        if (!p) return;
        r += weight * float(Red(p));
        g += weight * float(Green(p));
        b += weight * float(Blue(p));
        a += weight * float(Alpha(p));
    }
    uint32_t Packed(float scale) const {
        auto channel = [&](float v) { return uint32_t(std::min(255.0f, v * scale + 0.5f)); };
        uint32_t alpha = channel(a);
        // Rounding must not leave a colour brighter than its coverage allows.
        return Pack(std::min(channel(r), alpha), std::min(channel(g), alpha), std::min(channel(b), alpha), alpha);
    }
};

uint32_t Texel(const Image& image, int x, int y) {
    if (x < 0 || y < 0 || x >= image.width || y >= image.height) return 0;
    return image.pixels[size_t(y) * image.width + x];
}

void AddBilinear(Sum& sum, const Image& image, double u, double v, float weight) {
    double fx = u - 0.5, fy = v - 0.5;
    // Texel centres sit at .5, so u = 2.75 mixes texel 2 at 0.75 with texel 3 at 0.25. Floor,
    // unlike truncation, keeps the fractions positive at the border: u = 0.25 gives texel -1 and
    // tx 0.75.
    double ix = std::floor(fx), iy = std::floor(fy);
    float tx = float(fx - ix), ty = float(fy - iy);
    int x = int(ix), y = int(iy);
    sum.Add(Texel(image, x, y), weight * (1 - tx) * (1 - ty));
    sum.Add(Texel(image, x + 1, y), weight * tx * (1 - ty));
    sum.Add(Texel(image, x, y + 1), weight * (1 - tx) * ty);
    sum.Add(Texel(image, x + 1, y + 1), weight * tx * ty);
}

// Narrows [low, high] to the x for which a + b x lies strictly within (min, max).
void Narrow(double a, double b, double min, double max, double& low, double& high) {
    // The coordinate barely changes along the row, so the division below is avoided and the range
    // is either left alone or emptied.
    if (std::fabs(b) < 1e-12) {
        if (!(a > min && a < max)) high = low - 1;
        return;
    }
    double x0 = (min - a) / b, x1 = (max - a) / b;
    if (x0 > x1) std::swap(x0, x1);
    low = std::max(low, x0);
    high = std::min(high, x1);
}

}  // namespace

Rect Intersect(const Rect& a, const Rect& b) {
    return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
}

void DrawMapped(Canvas& canvas, const Image& image, const Affine& m, const Rect& clip, int samples) {
    Rect area = Intersect(clip, canvas.bounds());
    if (area.empty() || image.width <= 0 || image.height <= 0) return;
    // Zero samples would divide by zero in the weight; eight caps the work at 64 points a pixel.
    samples = std::clamp(samples, 1, 8);
    const float weight = 1.0f / float(samples * samples);
    // A sample anywhere within half a pixel of the image still picks up some of it.
    const double margin = 0.5 + 0.5 * (std::fabs(m.ux) + std::fabs(m.uy) + std::fabs(m.vx) + std::fabs(m.vy));
    for (int y = area.top; y < area.bottom; ++y) {
        double cy = y + 0.5;
        double low = area.left, high = area.right - 1;
        // Pixel centres x + 0.5 whose map lands near the image.
        Narrow(m.u0 + m.uy * cy + 0.5 * m.ux, m.ux, -margin, image.width + margin, low, high);
        Narrow(m.v0 + m.vy * cy + 0.5 * m.vx, m.vx, -margin, image.height + margin, low, high);
        // Rounded outwards so no touched pixel is lost; surplus ones sum to zero and are skipped.
        // An unscaled image 10 wide at x = 100 has margin 1.5 and gives 98 to 111.
        int first = std::max(area.left, int(std::floor(low))), last = std::min(area.right - 1, int(std::ceil(high)));
        uint32_t* row = canvas.row(y);
        for (int x = first; x <= last; ++x) {
            Sum sum;
            for (int sy = 0; sy < samples; ++sy) {
                double py = y + (sy + 0.5) / samples;
                for (int sx = 0; sx < samples; ++sx) {
                    double px = x + (sx + 0.5) / samples;
                    AddBilinear(sum, image, m.u0 + m.ux * px + m.uy * py, m.v0 + m.vx * px + m.vy * py, weight);
                }
            }
            uint32_t p = sum.Packed(1.0f);
            if (p) row[x - canvas.left] = Over(p, row[x - canvas.left]);
        }
    }
}

void DrawImage(Canvas& canvas, const Image& image, int x, int y, const Rect& clip) {
    Rect area = Intersect(Intersect(clip, canvas.bounds()), {x, y, x + image.width, y + image.height});
    if (area.empty()) return;
    auto draw = [&](int cy, int from, int to, bool opaque) {
        const uint32_t* src = image.pixels.data() + size_t(cy - y) * image.width + (from - x);
        uint32_t* dst = canvas.row(cy) + (from - canvas.left);
        if (opaque) {
            // Over returns an opaque source unchanged, so copying gives the same result. This
            // relies on the runs matching the pixels: index them again after changing any.
            std::memcpy(dst, src, size_t(to - from) * sizeof *dst);
            return;
        }
        for (int n = to - from; n > 0; --n, ++src, ++dst)
            if (Alpha(*src)) *dst = Over(*src, *dst);
    };
    // No runs means not indexed or wholly transparent; testing each pixel's alpha serves both.
    if (image.runs.empty()) {
        for (int cy = area.top; cy < area.bottom; ++cy) draw(cy, area.left, area.right, false);
        return;
    }
    for (const Run& run : image.runs) {
        int cy = y + run.y;
        if (cy < area.top || cy >= area.bottom) continue;
        // A run at 5 of length 10 in an image placed at x = -8 spans -3 to 7; cut at 0, it is read
        // from 8 pixels into the image row.
        int from = std::max(area.left, x + run.x), to = std::min(area.right, x + run.x + run.length);
        if (from < to) draw(cy, from, to, run.opaque);
    }
}

Image Scaled(const Image& image, int width, int height) {
    Image out{width, height, std::vector<uint32_t>(size_t(std::max(width, 0)) * std::max(height, 0))};
    if (width <= 0 || height <= 0 || image.width <= 0 || image.height <= 0) return out;
    double fx = double(image.width) / width, fy = double(image.height) / height;
    Canvas target{width, height, std::move(out.pixels)};
    // Shrinking 300 pixels to 100 takes 3 samples a side, one per source pixel; DrawMapped stops
    // at 8.
    int samples = int(std::ceil(std::max({fx, fy, 1.0})));
    // The target starts as transparent black, so blending over it stores the averages unaltered.
    // The result has no runs until a caller indexes it.
    DrawMapped(target, image, {0, fx, 0, 0, 0, fy}, {0, 0, width, height}, samples);
    out.pixels = std::move(target.pixels);
    return out;
}

void DrawCoverage(Canvas& canvas, const uint8_t* mask, int stride, int width, int height, int x, int y, uint32_t rgb,
                  const Rect& clip) {
    Rect area = Intersect(Intersect(clip, canvas.bounds()), {x, y, x + width, y + height});
    uint32_t r = Red(rgb), g = Green(rgb), b = Blue(rgb);
    for (int cy = area.top; cy < area.bottom; ++cy) {
        const uint8_t* src = mask + size_t(cy - y) * stride + (area.left - x);
        uint32_t* dst = canvas.row(cy) + (area.left - canvas.left);
        for (int n = area.right - area.left; n > 0; --n, ++src, ++dst) {
            uint32_t c = *src;
            // Scaling the colour by its coverage premultiplies it for Over: red 200 at coverage
            // 128 becomes 100 with alpha 128.
            if (!c) continue;
            *dst = Over(Pack((r * c + 127) / 255, (g * c + 127) / 255, (b * c + 127) / 255, c), *dst);
        }
    }
}

}  // namespace host
