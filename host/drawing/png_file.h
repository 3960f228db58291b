// Writing a drawn canvas to a PNG file, and reading one back.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "canvas.h"
#include "result.h"

namespace host {

// Writes the canvas as 8-bit RGBA PNG (colours no longer premultiplied).
// An error naming the file and the reason when it cannot be written.
Status WritePng(const Canvas& canvas, const std::string& path);
// The bytes WritePng writes for the canvas; "" for an empty canvas.
std::string EncodePng(const Canvas& canvas);

// A picture as a PNG file holds it: colours not premultiplied, each pixel
// packed as the canvas packs its own (Pack), row 0 at the top.
struct PngPicture {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;
    uint32_t at(int x, int y) const { return pixels[size_t(y) * width + x]; }
};
// The picture the bytes of a PNG file hold, whatever its depth and colour
// type; an Error "NAME: not a PNG picture: WHY".
Result<PngPicture> DecodePng(const std::string& bytes, const std::string& name);

}  // namespace host
