// Bitmap resources of a loaded module, decoded to RGBA. Pure black is the
// transparent colour of every element, so it decodes with alpha 0.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "result.h"

namespace host {

struct Bitmap {
    int width = 0;
    int height = 0;
    int bits_per_pixel = 0;
    std::vector<uint32_t> rgba;  // 0xAABBGGRR, row 0 at the top
    uint32_t at(int x, int y) const { return rgba[size_t(y) * width + x]; }
};

// An error, "bitmap N: WHY", when the module has no such bitmap or it is in
// a form the host does not draw (compressed, or other than 8 or 24 bits per
// pixel).
Result<Bitmap> LoadBitmapResource(HMODULE module, int resource_id);

}  // namespace host
