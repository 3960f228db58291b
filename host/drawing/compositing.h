// Compositing element pictures into a canvas: straight copies, scaled copies
// and rotated needles, all premultiplied so transparent black never bleeds.
#pragma once

#include "canvas.h"

namespace host {

// Where a canvas point falls in an image: u = u0 + ux x + uy y, v likewise.
// Canvas and image coordinates are continuous, pixel centres at +0.5.
struct Affine {
    double u0, ux, uy;
    double v0, vx, vy;
};

// Composites the image over the canvas inside clip, each canvas pixel taking
// the bilinear, premultiplied average of samples x samples points spread over
// it and mapped into the image. Points outside the image are transparent.
void DrawMapped(Canvas& canvas, const Image& image, const Affine& to_image, const Rect& clip, int samples);

// Composites the image 1:1 with its top-left corner at (x, y), inside clip;
// quickest when the image's runs are indexed.
void DrawImage(Canvas& canvas, const Image& image, int x, int y, const Rect& clip);

// The image resampled to width x height, averaging enough samples per pixel
// that a reduction does not alias.
Image Scaled(const Image& image, int width, int height);

// Composites a colour (0x00BBGGRR) over the canvas through a coverage mask
// (0..255 per pixel, rows `stride` bytes apart) of width x height pixels
// whose top-left corner lands at (x, y), inside clip.
void DrawCoverage(Canvas& canvas, const uint8_t* mask, int stride, int width, int height, int x, int y, uint32_t rgb,
                  const Rect& clip);

}  // namespace host
