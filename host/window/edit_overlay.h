// What edit mode draws over the panel: every gauge's box outlined, so that
// each shows where it ends, and the selected one (or the box it is being
// dragged to) in another colour with its corner handles.
#pragma once

#include <vector>

#include "canvas.h"
#include "edit_geometry.h"

namespace panelwindow {

// `selected` is -1 when none is; `dragged_to` stands for the selected box
// while a drag is under way.
void DrawEditOverlay(host::Canvas& canvas, const std::vector<Box>& boxes, int selected, const Box* dragged_to);

}  // namespace panelwindow
