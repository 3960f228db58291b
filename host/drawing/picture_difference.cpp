/*
 * Compares two decoded pictures pixel by pixel and reports the result as a count with a bounding
 * box, as a sentence, and as a picture of three panels. The count and the red marks both rest on
 * Differs, so they agree on which pixels are wrong. The sentence is built from a comparison
 * already made, so it needs the same two pictures in the same order.
 */
#include "picture_difference.h"

#include <algorithm>

namespace host {

namespace {

constexpr int kGap = 4;  // pixels between the panels
const uint32_t kGapColour = Pack(128, 128, 128, 255);
const uint32_t kMarked = Pack(255, 0, 0, 255);

// Only the upper ends are checked, as callers count x and y up from 0.
bool Inside(const PngPicture& picture, int x, int y) { return x < picture.width && y < picture.height; }

// A pixel of the picture over black, or the checkerboard outside it.
uint32_t Shown(const PngPicture& picture, int x, int y) {
    if (!Inside(picture, x, y)) return (x / 8 + y / 8) % 2 ? Pack(40, 40, 40, 255) : Pack(64, 64, 64, 255);
    uint32_t p = picture.at(x, y), a = Alpha(p);
    // Adding 127 rounds to nearest: 200 at alpha 128 gives (25600 + 127) / 255 = 100.
    auto over_black = [a](uint32_t c) { return (c * a + 127) / 255; };
    return Pack(over_black(Red(p)), over_black(Green(p)), over_black(Blue(p)), 255);
}

// Grey, and light, so that the red marks stand out on any face.
uint32_t Faded(uint32_t p) {
    uint32_t grey = (Red(p) * 3 + Green(p) * 6 + Blue(p)) / 10;
    // Maps grey 0..255 onto 160..255; pure red has grey 76 and becomes 188.
    uint32_t light = 160 + grey * 95 / 255;
    return Pack(light, light, light, 255);
}

bool Differs(const PngPicture& expected, const PngPicture& got, int x, int y) {
    // This test must come first, since at() does not check its coordinates.
    if (!Inside(expected, x, y) || !Inside(got, x, y)) return true;
    // Alpha counts too, and so does the colour of a fully transparent pixel, though the panels
    // show no trace of it.
    return expected.at(x, y) != got.at(x, y);
}

}  // namespace

PictureDifference ComparePictures(const PngPicture& expected, const PngPicture& got) {
    PictureDifference d;
    d.sizes_differ = expected.width != got.width || expected.height != got.height;
    int width = std::max(expected.width, got.width), height = std::max(expected.height, got.height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            if (!Differs(expected, got, x, y)) continue;
            // The first difference seeds the box. Rows are visited downward, so top is then final
            // and bottom is simply the latest row.
            if (d.pixels++ == 0) {
                d.left = d.right = x;
                d.top = d.bottom = y;
            }
            d.left = std::min(d.left, x);
            d.right = std::max(d.right, x);
            d.bottom = y;
        }
    return d;
}

std::string DescribeDifference(const PictureDifference& d, const PngPicture& expected, const PngPicture& got) {
    if (d.pixels == 0) return {};
    std::string text = std::to_string(d.pixels) + (d.pixels == 1 ? " pixel differs" : " pixels differ") +
                       ", within x " + std::to_string(d.left) + ".." + std::to_string(d.right) + ", y " +
                       std::to_string(d.top) + ".." + std::to_string(d.bottom);
    if (d.sizes_differ)
        text += " (the picture is " + std::to_string(got.width) + " x " + std::to_string(got.height) + ", expected " +
                std::to_string(expected.width) + " x " + std::to_string(expected.height) + ")";
    return text;
}

Canvas DifferencePicture(const PngPicture& expected, const PngPicture& got) {
    int width = std::max(expected.width, got.width), height = std::max(expected.height, got.height);
    Canvas canvas;
    // For pictures 100 wide the panels start at 0, 104 and 208, in a canvas 308 wide.
    canvas.Reset(width * 3 + kGap * 2, height, kGapColour);
    for (int y = 0; y < height; ++y) {
        uint32_t* row = canvas.row(y);
        for (int x = 0; x < width; ++x) {
            row[x] = Shown(expected, x, y);
            row[width + kGap + x] = Shown(got, x, y);
            row[2 * (width + kGap) + x] = Differs(expected, got, x, y) ? kMarked : Faded(Shown(got, x, y));
        }
    }
    return canvas;
}

}  // namespace host
