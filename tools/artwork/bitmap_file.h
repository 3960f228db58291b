// Writes finished artwork as uncompressed Windows bitmaps, the form the
// modules carry as resources. Transparent pixels are written pure black; an
// opaque pixel is never pure black.
#pragma once

#include <string>

#include "canvas.h"

namespace art {

// 8 bits per pixel with a 256-colour palette; palette entry 0 is pure black.
void WriteBmp8(const Image& image, const std::string& path);
// 24 bits per pixel, no palette.
void WriteBmp24(const Image& image, const std::string& path);

}  // namespace art
