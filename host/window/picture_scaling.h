// Shrinking the panel's picture to fit the view, fast enough for every frame
// of a large panel: each view pixel averages four samples of the pixels under
// it, so thin lines (an area's outline) fade rather than vanish.
#pragma once

#include <cstdint>
#include <vector>

#include "canvas.h"

namespace panelwindow {

// The picture at width x height, no larger than it, rows top first; *to is
// resized to hold it.
void ShrinkPicture(const host::Canvas& picture, int width, int height, std::vector<uint32_t>* to);

}  // namespace panelwindow
