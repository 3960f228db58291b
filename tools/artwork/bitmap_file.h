// Writes finished artwork as uncompressed Windows bitmaps, the form the
// modules carry as resources. Transparent pixels are written pure black; an
// opaque pixel is never pure black.
#pragma once

#include <string>

#include "canvas.h"

namespace art {

// 8 bits per pixel with a 256-colour palette (palette entry 0 is pure
// black), or 24 bits per pixel without one. false and *error when the file
// cannot be written or an opaque pixel is pure black.
bool WriteBmp(const Image& image, int bits_per_pixel, const std::string& path, std::string* error);

}  // namespace art
