/*
 * Draws the edit outlines straight into the canvas's pixels. Frame and the handles both go through
 * Fill, which cuts each rectangle to the canvas, so callers may pass boxes that hang over its
 * edges. The thin outlines come first, so that the selected box and its handles lie on top.
 */
#include "edit_overlay.h"

#include <algorithm>
#include <cstdint>

namespace panelwindow {

namespace {

// Opaque colours as the canvas holds them, 0xAABBGGRR.
constexpr uint32_t kOutline = 0xFFFFC800;   // a light blue
constexpr uint32_t kSelected = 0xFF00C8FF;  // amber
constexpr uint32_t kHandleFill = 0xFFFFFFFF;
constexpr uint32_t kHandleEdge = 0xFF000000;

void Fill(host::Canvas& canvas, int x, int y, int width, int height, uint32_t colour) {
    // A box wholly outside gives right below left: x -50 and width 20 make left 0 and right -30.
    // The max in the fill turns that into an empty run.
    int left = std::max(x, 0), right = std::min(x + width, canvas.width);
    for (int row = std::max(y, 0); row < std::min(y + height, canvas.height); ++row)
        std::fill(canvas.row(row) + left, canvas.row(row) + std::max(left, right), colour);
}

void Frame(host::Canvas& canvas, const Box& box, int thickness, uint32_t colour) {
    Fill(canvas, box.x, box.y, box.width, thickness, colour);
    Fill(canvas, box.x, box.bottom() - thickness, box.width, thickness, colour);
    Fill(canvas, box.x, box.y, thickness, box.height, colour);
    Fill(canvas, box.right() - thickness, box.y, thickness, box.height, colour);
}

}  // namespace

void DrawEditOverlay(host::Canvas& canvas, const std::vector<Box>& boxes, int selected, const Box* dragged_to) {
    for (const Box& box : boxes) Frame(canvas, box, 1, kOutline);
    if (selected < 0 || selected >= int(boxes.size())) return;
    // During a drag the gauge's old place keeps its thin outline from the loop above.
    Box chosen = dragged_to ? *dragged_to : boxes[size_t(selected)];
    Frame(canvas, chosen, 2, kSelected);
    for (const Box& handle : Handles(chosen)) {
        Fill(canvas, handle.x, handle.y, handle.width, handle.height, kHandleFill);
        Frame(canvas, handle, 1, kHandleEdge);
    }
}

}  // namespace panelwindow
