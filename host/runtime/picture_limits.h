// How large a picture the host will draw. A panel is drawn whole into memory
// at four bytes a pixel, and so is every gauge's artwork, scaled to its
// placed size; in a 32-bit process much more than this cannot be had, so
// sizes are checked against it before anything of that size is made.
#pragma once

#include <cstdint>
#include <string>

namespace host {

// A side of the panel picture, which is written out whole.
constexpr int kLargestPictureSide = 8192;
// Pixels in all, of the panel picture and of the gauges together: as many
// as a square this wide.
constexpr int kSquarePictureSide = 4096;
constexpr int64_t kMostPicturePixels = int64_t(kSquarePictureSide) * kSquarePictureSide;

// Whether a panel picture of width x height pixels (none negative) is within the limits.
bool FitsPicture(int64_t width, int64_t height);

// "16777216 pixels in all (4096 x 4096)", for messages.
std::string PixelLimit();
// "at most 8192 pixels a side and 16777216 pixels in all (4096 x 4096)".
std::string PictureLimits();

}  // namespace host
