// Where two pictures of a gauge differ, and a picture that shows it.
#pragma once

#include <string>

#include "canvas.h"
#include "png_file.h"

namespace host {

struct PictureDifference {
    // Pixels that differ, over both pictures laid on each other at their
    // top left corners: a pixel only one of them has differs.
    long pixels = 0;
    // The box holding them, right and bottom inclusive.
    int left = 0, top = 0, right = 0, bottom = 0;
    bool sizes_differ = false;
};

PictureDifference ComparePictures(const PngPicture& expected, const PngPicture& got);

// "312 pixels differ, within x 20..43, y 100..131" (and the sizes when they
// differ); "" when none does.
std::string DescribeDifference(const PictureDifference& difference, const PngPicture& expected, const PngPicture& got);

// Three panels side by side, each as large as the larger picture: the
// expected picture, the one drawn, and the one drawn faded with every pixel
// that differs in full red. What lies outside a picture is a dark
// checkerboard.
Canvas DifferencePicture(const PngPicture& expected, const PngPicture& got);

}  // namespace host
