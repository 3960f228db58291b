/*
 * Paints shapes and text onto a grid of subsamples, then reduces each pixel's block to one opaque
 * or transparent pixel. The shapes come down to a bounding box and an inside test handed to Paint,
 * which walks the subsample centres and writes through Blend; Text rasterizes its glyphs at
 * subsample size and calls Blend directly. Later painting covers earlier painting, so call order
 * is stacking order, and Tint affects only what is already there. LoadTypefaces has to succeed
 * before Text, which reads the faces it stored. Resolve leaves the grid unchanged.
 */
#include "canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>

#define STB_TRUETYPE_IMPLEMENTATION
#include "stb_truetype.h"

namespace art {

// t = 0 gives a and t = 1 gives b; values outside that range are not clamped.
Colour Mix(Colour a, Colour b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// The result may pass 255 and stays so in the grid; only Resolve clamps it.
Colour Scale(Colour c, double factor) { return {c.r * factor, c.g * factor, c.b * factor}; }

// Hashes the inputs with wrapping unsigned arithmetic, so the same pixel and seed give the same
// value. The low 16 bits are mapped so that 0 gives -1 and 65535 gives 1.
double Speckle(int x, int y, uint32_t seed) {
    uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return (h & 0xFFFF) / 32767.5 - 1.0;
}

Canvas::Canvas(int width, int height, int samples)
    : width_(width), height_(height), samples_(samples), samples_buffer_(size_t(width) * samples * height * samples) {}

// Puts the colour over what the subsample holds. Colours are stored unmultiplied, so the old one
// is weighted by its share of the new alpha: 0.5 over 0.5 gives alpha 0.75 with one third of the
// old colour. Alpha 1 replaces the old colour outright.
void Canvas::Blend(int sx, int sy, Colour colour, double alpha) {
    Sample& s = samples_buffer_[size_t(sy) * width_ * samples_ + sx];
    double out = alpha + s.alpha * (1 - alpha);
    // Both alphas are zero here, and the next line would divide by zero.
    if (out <= 0) return;
    double below = s.alpha * (1 - alpha) / out;
    s.colour = Mix(colour, s.colour, below);
    s.alpha = out;
}

// Rounds the box outwards to whole subsamples and clips it to the canvas, so shapes may hang over
// the edge. With 4 samples, 0.3 to 1.1 covers subsamples 1 to 4, and the last centre is 1.125,
// just outside the box. The visitor must therefore do its own inside test.
template <typename Visit>
void Canvas::ForEachSample(double x0, double y0, double x1, double y1, Visit visit) {
    int sx0 = std::max(0, int(std::floor(x0 * samples_)));
    int sy0 = std::max(0, int(std::floor(y0 * samples_)));
    int sx1 = std::min(width_ * samples_, int(std::ceil(x1 * samples_)));
    int sy1 = std::min(height_ * samples_, int(std::ceil(y1 * samples_)));
    for (int sy = sy0; sy < sy1; ++sy)
        for (int sx = sx0; sx < sx1; ++sx) visit(sx, sy, (sx + 0.5) / samples_, (sy + 0.5) / samples_);
}

void Canvas::Paint(double x0, double y0, double x1, double y1, const Inside& inside, const Shader& shader) {
    ForEachSample(x0, y0, x1, y1, [&](int sx, int sy, double x, double y) {
        if (inside(x, y)) Blend(sx, sy, shader(x, y), 1.0);
    });
}

void Canvas::Paint(double x0, double y0, double x1, double y1, const Inside& inside, Colour colour) {
    Paint(x0, y0, x1, y1, inside, [colour](double, double) { return colour; });
}

void Canvas::Tint(double x0, double y0, double x1, double y1, const Inside& inside,
                  const std::function<Colour(Colour, double, double)>& change) {
    ForEachSample(x0, y0, x1, y1, [&](int sx, int sy, double x, double y) {
        Sample& s = samples_buffer_[size_t(sy) * width_ * samples_ + sx];
        // Unpainted subsamples are skipped and alpha is left alone, so a tint cannot change the
        // outline of the picture.
        if (s.alpha > 0 && inside(x, y)) s.colour = change(s.colour, x, y);
    });
}

void Canvas::Disc(double cx, double cy, double radius, Colour colour) {
    Paint(
        cx - radius, cy - radius, cx + radius, cy + radius,
        [=](double x, double y) { return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= radius * radius; }, colour);
}

void Canvas::Ring(double cx, double cy, double inner, double outer, Colour colour) {
    Paint(
        cx - outer, cy - outer, cx + outer, cy + outer,
        [=](double x, double y) {
            double d2 = (x - cx) * (x - cx) + (y - cy) * (y - cy);
            return d2 <= outer * outer && d2 >= inner * inner;
        },
        colour);
}

static double DirectionOf(double dx, double dy) {
    // y grows downwards, hence -dy: straight up is 0, right is 90, and left comes out as -90 and
    // is turned into 270.
    double deg = std::atan2(dx, -dy) * 180.0 / M_PI;
    return deg < 0 ? deg + 360.0 : deg;
}

void Canvas::Arc(double cx, double cy, double inner, double outer, double from_deg, double to_deg, Colour colour) {
    // Taking the sweep modulo 360 lets an arc pass through straight up: 350 to 20 gives 30, and a
    // point at direction 10 lies 20 past the start, so it is inside. Ends a full 360 apart give a
    // sweep of 0, so a full circle needs Ring.
    double sweep = std::fmod(to_deg - from_deg + 720.0, 360.0);
    double start = std::fmod(from_deg + 720.0, 360.0);
    Paint(
        cx - outer, cy - outer, cx + outer, cy + outer,
        [=](double x, double y) {
            double d2 = (x - cx) * (x - cx) + (y - cy) * (y - cy);
            if (d2 > outer * outer || d2 < inner * inner) return false;
            return std::fmod(DirectionOf(x - cx, y - cy) - start + 360.0, 360.0) <= sweep;
        },
        colour);
}

void Canvas::Tick(double cx, double cy, double direction_deg, double inner, double outer, double width, Colour colour) {
    double a = direction_deg * M_PI / 180.0;
    // The unit vector for a direction clockwise from up, with y growing downwards; it matches
    // DirectionOf.
    double ux = std::sin(a), uy = -std::cos(a);
    Line(cx + ux * inner, cy + uy * inner, cx + ux * outer, cy + uy * outer, width, colour);
}

void Canvas::Line(double x0, double y0, double x1, double y1, double width, Colour colour) {
    double dx = x1 - x0, dy = y1 - y0;
    double len = std::hypot(dx, dy);
    // A line without length has no direction to divide out, so nothing is painted, whatever the
    // width.
    if (len == 0) return;
    double ux = dx / len, uy = dy / len, half = width / 2;
    // Half the width on every side makes room for the corners of a slanted line.
    Paint(
        std::min(x0, x1) - half, std::min(y0, y1) - half, std::max(x0, x1) + half, std::max(y0, y1) + half,
        [=](double x, double y) {
            // Distances along and across the line, measured from its start. The ends are cut
            // square at the two points, without caps.
            double along = (x - x0) * ux + (y - y0) * uy;
            double across = -(x - x0) * uy + (y - y0) * ux;
            return along >= 0 && along <= len && std::fabs(across) <= half;
        },
        colour);
}

void Canvas::Rect(double x0, double y0, double x1, double y1, Colour colour) {
    // Left and top edges are included, right and bottom are not, so rectangles sharing an edge do
    // not both paint a centre that lies on it.
    Paint(
        x0, y0, x1, y1, [=](double x, double y) { return x >= x0 && x < x1 && y >= y0 && y < y1; }, colour);
}

void Canvas::Polygon(const std::vector<std::pair<double, double>>& points, Colour colour) {
    double x0 = 1e9, y0 = 1e9, x1 = -1e9, y1 = -1e9;
    for (auto [x, y] : points) {
        x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
    }
    // The points are captured by reference, which works because Paint finishes before this method
    // returns.
    Paint(
        x0, y0, x1, y1,
        [&points](double x, double y) {
            bool in = false;
            // j starts at the last point, so the closing edge is tested and the first point need
            // not be repeated.
            for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
                auto [xi, yi] = points[i];
                auto [xj, yj] = points[j];
                // Each edge crossed to the right of the point flips the answer, so areas covered
                // twice by a self-crossing outline stay empty. The first test also rules out level
                // edges, for which the division would be by zero.
                if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) in = !in;
            }
            return in;
        },
        colour);
}

namespace {

// info refers into data, so the bytes must stay in place and unchanged once the font has been
// initialised.
struct LoadedFace {
    std::vector<unsigned char> data;  // stb reads the font from here as it draws
    stbtt_fontinfo info{};
};

// Shared by all canvases, one slot per typeface.
LoadedFace loaded_faces[kTypefaceCount];

// Decodes UTF-8 into code points.
std::vector<int> CodePoints(const std::string& text) {
    std::vector<int> out;
    for (size_t i = 0; i < text.size();) {
        unsigned char c = text[i];
        if (c < 0x80) {
            out.push_back(c), i += 1;
        } else if ((c & 0xE0) == 0xC0) {
            // The degree sign is C2 B0: 2 shifted left by 6, combined with 0x30, gives 0xB0. Text
            // must be complete UTF-8 of at most three bytes per character.
            out.push_back(((c & 0x1F) << 6) | (text[i + 1] & 0x3F)), i += 2;
        } else {
            out.push_back(((c & 0x0F) << 12) | ((text[i + 1] & 0x3F) << 6) | (text[i + 2] & 0x3F)), i += 3;
        }
    }
    return out;
}

}  // namespace

bool LoadTypefaces(std::string* error) {
    for (int face = 0; face < kTypefaceCount; ++face) {
        LoadedFace& loaded = loaded_faces[face];
        // Non-empty data means the face is ready, so repeated calls read nothing again.
        if (!loaded.data.empty()) continue;
        std::ifstream in(kTypefaceFiles[face], std::ios::binary);
        if (in) loaded.data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        if (loaded.data.empty()) {
            *error = std::string("cannot read the font ") + kTypefaceFiles[face];
            return false;
        }
        if (!stbtt_InitFont(&loaded.info, loaded.data.data(), 0)) {
            *error = std::string("not a TrueType font: ") + kTypefaceFiles[face];
            // Without this, the next call would take the bad face for a loaded one and report
            // success.
            loaded.data.clear();
            return false;
        }
    }
    return true;
}

void Canvas::Text(Typeface face, const std::string& text, double cx, double cy, double pixel_height, Colour colour,
                  double letter_spacing) {
    const stbtt_fontinfo& font = loaded_faces[face].info;
    // The height covers the font's ascent to descent in subsamples, so capitals come out smaller
    // than pixel_height.
    double scale = stbtt_ScaleForPixelHeight(&font, float(pixel_height * samples_));
    std::vector<int> code_points = CodePoints(text);
    // Measure in subsamples, then centre on (cx, cy) by the cap height.
    double total = 0;
    for (size_t i = 0; i < code_points.size(); ++i) {
        int advance, bearing;
        stbtt_GetCodepointHMetrics(&font, code_points[i], &advance, &bearing);
        // Spacing goes between glyphs only; counting it after the last one would push the text
        // left of centre.
        total += advance * scale + (i + 1 < code_points.size() ? letter_spacing * samples_ : 0);
    }
    int x_min, y_min, x_max, y_max;
    stbtt_GetCodepointBox(&font, 'H', &x_min, &y_min, &x_max, &y_max);
    // The top of an H above the baseline, in subsamples. Placing the baseline half of it below cy
    // centres the capitals there; descenders do not count.
    double cap = y_max * scale;
    double pen = cx * samples_ - total / 2;
    double baseline = cy * samples_ + cap / 2;
    for (int cp : code_points) {
        int advance, bearing;
        stbtt_GetCodepointHMetrics(&font, cp, &advance, &bearing);
        int w, h, xoff, yoff;
        // The fraction of the pen position goes into the glyph's rasterization, so rounding to
        // whole subsamples does not make the spacing uneven. The baseline is simply rounded down.
        float shift = float(pen - std::floor(pen));
        unsigned char* bitmap =
            stbtt_GetCodepointBitmapSubpixel(&font, float(scale), float(scale), shift, 0, cp, &w, &h, &xoff, &yoff);
        // The offsets lead from the pen on the baseline to the bitmap's top-left corner.
        int ox = int(std::floor(pen)) + xoff, oy = int(std::floor(baseline)) + yoff;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                int sx = ox + x, sy = oy + y;
                if (sx < 0 || sy < 0 || sx >= width_ * samples_ || sy >= height_ * samples_) continue;
                // Subsamples are solid or empty: the supersampling itself smooths the glyph.
                if (bitmap[y * w + x] >= 128) Blend(sx, sy, colour, 1.0);
            }
        }
        stbtt_FreeBitmap(bitmap, nullptr);
        pen += advance * scale + letter_spacing * samples_;
    }
}

Image Canvas::Resolve() const {
    Image image{width_, height_, std::vector<Pixel>(size_t(width_) * height_)};
    double n = double(samples_) * samples_;
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            Colour sum;
            double alpha = 0;
            for (int sy = 0; sy < samples_; ++sy) {
                for (int sx = 0; sx < samples_; ++sx) {
                    const Sample& s =
                        samples_buffer_[size_t(y * samples_ + sy) * width_ * samples_ + x * samples_ + sx];
                    sum = {sum.r + s.colour.r * s.alpha, sum.g + s.colour.g * s.alpha, sum.b + s.colour.b * s.alpha};
                    alpha += s.alpha;
                }
            }
            Pixel& p = image.at(x, y);
            // At 4 x 4 samples a pixel needs 8 fully painted subsamples; 7 leave it transparent.
            if (alpha / n < 0.5) continue;  // transparent: stays pure black
            // Dividing by the painted alpha, not the subsample count, keeps edges from darkening:
            // 8 of 16 subsamples at 200 give 200, not 100.
            auto channel = [&](double v) { return uint8_t(std::clamp(std::lround(v / alpha), 0L, 255L)); };
            p = {channel(sum.r), channel(sum.g), channel(sum.b), true};
        }
    }
    return image;
}

}  // namespace art
