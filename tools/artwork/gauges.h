// Each module's drawing file registers the routine that draws its bitmaps,
// with one line at namespace scope:
//   const Registration kCylTemp{"cyltemp", DrawCylTemp};
#pragma once

#include <string>
#include <vector>

#include "canvas.h"

namespace art {

// A finished bitmap and the file it goes to in the module's art directory.
struct Picture {
    std::string file;  // "dial.bmp"
    Image image;
    int bits_per_pixel = 8;
};

using DrawRoutine = std::vector<Picture> (*)();

struct ArtworkModule {
    std::string directory;  // gauges/<directory>/art
    DrawRoutine draw;
};

std::vector<ArtworkModule>& Registry();

struct Registration {
    Registration(const char* directory, DrawRoutine draw) { Registry().push_back({directory, draw}); }
};

}  // namespace art
