// The picture the host draws into: premultiplied RGBA, 0xAABBGGRR (bytes R,
// G, B, A in memory), row 0 at the top. Premultiplied so that resampling an
// image whose transparent pixels are black never darkens its edges.
#pragma once

#include <cstdint>
#include <vector>

namespace host {

struct Rect {
    int left = 0, top = 0, right = 0, bottom = 0;  // right and bottom exclusive
    bool empty() const { return right <= left || bottom <= top; }
};

Rect Intersect(const Rect& a, const Rect& b);

// A picture of the panel, or of a part of it: a runner draws its gauge into
// just the part the gauge covers, at the panel's own coordinates, so that
// every pixel comes out as it would drawn into the whole panel.
struct Canvas {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;
    // The panel pixel the first of `pixels` stands for.
    int left = 0, top = 0;

    void Reset(int new_width, int new_height, uint32_t fill) { ResetPart({0, 0, new_width, new_height}, fill); }
    void ResetPart(const Rect& part, uint32_t fill) {
        left = part.left;
        top = part.top;
        width = part.right - part.left;
        height = part.bottom - part.top;
        pixels.assign(size_t(width) * height, fill);
    }
    Rect bounds() const { return {left, top, left + width, top + height}; }
    // At panel coordinates, inside bounds().
    uint32_t at(int x, int y) const { return pixels[size_t(y - top) * width + (x - left)]; }
    uint32_t& at(int x, int y) { return pixels[size_t(y - top) * width + (x - left)]; }
    // The pixels of panel row y, the first at x = left.
    uint32_t* row(int y) { return pixels.data() + size_t(y - top) * width; }
    const uint32_t* row(int y) const { return pixels.data() + size_t(y - top) * width; }
};

// A run of pixels in one row of an image that are all opaque, or all partly
// covered; fully transparent pixels belong to no run.
struct Run {
    int y, x, length;
    bool opaque;
};

// A picture ready to be composited: premultiplied like the canvas.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;
    // Filled by IndexRuns, so drawing can copy opaque stretches whole and skip
    // transparent ones.
    std::vector<Run> runs;
    uint32_t at(int x, int y) const { return pixels[size_t(y) * width + x]; }
};

inline void IndexRuns(Image& image) {
    image.runs.clear();
    for (int y = 0; y < image.height; ++y) {
        const uint32_t* row = image.pixels.data() + size_t(y) * image.width;
        for (int x = 0; x < image.width;) {
            uint32_t alpha = row[x] >> 24;
            int end = x + 1;
            if (alpha == 0) {
                while (end < image.width && (row[end] >> 24) == 0) ++end;
            } else {
                bool opaque = alpha == 255;
                while (end < image.width && (row[end] >> 24) != 0 && ((row[end] >> 24) == 255) == opaque) ++end;
                image.runs.push_back({y, x, end - x, opaque});
            }
            x = end;
        }
    }
}

constexpr uint32_t Red(uint32_t p) { return p & 0xFF; }
constexpr uint32_t Green(uint32_t p) { return p >> 8 & 0xFF; }
constexpr uint32_t Blue(uint32_t p) { return p >> 16 & 0xFF; }
constexpr uint32_t Alpha(uint32_t p) { return p >> 24; }
constexpr uint32_t Pack(uint32_t r, uint32_t g, uint32_t b, uint32_t a) { return r | g << 8 | b << 16 | a << 24; }

// Premultiplied "over": src covers dst by its alpha.
inline uint32_t Over(uint32_t src, uint32_t dst) {
    uint32_t a = Alpha(src);
    if (a == 255) return src;
    if (a == 0) return dst;
    uint32_t keep = 255 - a;
    auto mix = [&](uint32_t s, uint32_t d) { return s + (d * keep + 127) / 255; };
    return Pack(mix(Red(src), Red(dst)), mix(Green(src), Green(dst)), mix(Blue(src), Blue(dst)), mix(a, Alpha(dst)));
}

}  // namespace host
