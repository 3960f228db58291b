// How a stopped gauge shows on the panel: its whole place covered with red
// and black warning stripes, framed in red and crossed out in white, so that
// nobody takes it for a gauge that merely reads zero.
#pragma once

#include "canvas.h"

namespace host {

void DrawStoppedMark(Canvas& canvas, int x, int y, int width, int height);

}  // namespace host
