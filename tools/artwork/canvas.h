// A supersampled painting surface for gauge artwork. Shapes are painted as
// coverage over a transparent background; when the picture is reduced to
// pixels, a pixel is either opaque in its own (unblended) colour or left pure
// black, so edges against the transparent black stay crisp with no dark fringe.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "fonts.h"

namespace art {

struct Colour {
    double r = 0, g = 0, b = 0;
};

constexpr Colour Rgb(int r, int g, int b) { return {double(r), double(g), double(b)}; }
Colour Mix(Colour a, Colour b, double t);
Colour Scale(Colour c, double factor);

// One finished pixel: opaque with a colour, or transparent (pure black).
struct Pixel {
    uint8_t r = 0, g = 0, b = 0;
    bool opaque = false;
};

struct Image {
    int width = 0;
    int height = 0;
    std::vector<Pixel> pixels;  // row 0 at the top
    Pixel& at(int x, int y) { return pixels[size_t(y) * width + x]; }
    const Pixel& at(int x, int y) const { return pixels[size_t(y) * width + x]; }
};

using Inside = std::function<bool(double x, double y)>;
using Shader = std::function<Colour(double x, double y)>;

class Canvas {
public:
    Canvas(int width, int height, int samples = 4);

    int width() const { return width_; }
    int height() const { return height_; }

    // Paints every subsample whose centre lies inside the shape, within the
    // pixel box [x0, x1) x [y0, y1); coordinates are pixels, (0.5, 0.5) is
    // the centre of the top-left pixel.
    void Paint(double x0, double y0, double x1, double y1, const Inside& inside, const Shader& shader);
    void Paint(double x0, double y0, double x1, double y1, const Inside& inside, Colour colour);

    void Disc(double cx, double cy, double radius, Colour colour);
    void Ring(double cx, double cy, double inner, double outer, Colour colour);
    // A band along a circle between two directions (degrees clockwise from up).
    void Arc(double cx, double cy, double inner, double outer, double from_deg, double to_deg, Colour colour);
    // A radial mark on a direction, between two radii, of a given width.
    void Tick(double cx, double cy, double direction_deg, double inner, double outer, double width, Colour colour);
    void Line(double x0, double y0, double x1, double y1, double width, Colour colour);
    void Rect(double x0, double y0, double x1, double y1, Colour colour);
    void Polygon(const std::vector<std::pair<double, double>>& points, Colour colour);

    // Text centred on (cx, cy) with the given pixel height, in a typeface LoadTypefaces has read.
    void Text(Typeface face, const std::string& text, double cx, double cy, double pixel_height, Colour colour,
              double letter_spacing = 0.0);

    // Applies a colour change to every painted subsample inside the shape.
    void Tint(double x0, double y0, double x1, double y1, const Inside& inside,
              const std::function<Colour(Colour, double x, double y)>& change);

    Image Resolve() const;

private:
    struct Sample {
        Colour colour;
        double alpha = 0;
    };
    void Blend(int sx, int sy, Colour colour, double alpha);
    // Calls visit(sx, sy, x, y) for every subsample in a pixel box.
    template <typename Visit>
    void ForEachSample(double x0, double y0, double x1, double y1, Visit visit);

    int width_, height_, samples_;
    std::vector<Sample> samples_buffer_;
};

// A repeatable speckle in [-1, 1] for a pixel, from a seed.
double Speckle(int x, int y, uint32_t seed);

}  // namespace art
