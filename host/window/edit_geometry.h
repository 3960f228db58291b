// The geometry of laying a panel out by hand, apart from any window: which
// gauge or handle a point is on, where a drag takes a gauge's box (moved, or
// scaled by a corner about the opposite one), and snapping to a grid and to
// the other gauges' edges. All in panel pixels.
#pragma once

#include <array>
#include <vector>

namespace panelwindow {

struct Box {
    int x = 0, y = 0, width = 0, height = 0;
    int right() const { return x + width; }
    int bottom() const { return y + height; }
    bool Holds(int px, int py) const { return px >= x && px < right() && py >= y && py < bottom(); }
    bool operator==(const Box&) const = default;
};

// What a press takes hold of: a gauge's body, to move it, or a corner, to scale it.
enum class Grip { kNone, kBody, kTopLeft, kTopRight, kBottomLeft, kBottomRight };

// A corner handle's side, in panel pixels; it stands centred on the corner.
constexpr int kHandleSize = 7;

// The four handles of a box, in the order of the corner grips.
std::array<Box, 4> Handles(const Box& box);

struct Hit {
    int gauge = -1;  // -1: none
    Grip grip = Grip::kNone;
    bool operator==(const Hit&) const = default;
};

// The selected gauge's handles come first, as they reach outside its box;
// then the topmost gauge holding the point (the last drawn, as gauges are
// drawn in order).
Hit HitTest(const std::vector<Box>& boxes, int selected, int x, int y);

struct DragRules {
    bool keep_proportions = true;  // corners scale the box without changing its shape
    bool snap = false;             // to the grid, or to the other gauges' edges when near enough
    int grid = 8;
    int reach = 6;  // how near another gauge's edge must be to catch a moving edge
};

// The box `start` becomes when its grip is dragged by dx, dy: moved, or
// scaled with the opposite corner held still, never smaller than a pixel.
// Snapping moves the edges that move; a box moved whole keeps its size.
Box Dragged(const Box& start, Grip grip, int dx, int dy, const DragRules& rules, const std::vector<Box>& others);

}  // namespace panelwindow
