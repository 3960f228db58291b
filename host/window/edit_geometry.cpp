#include "edit_geometry.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>

namespace panelwindow {

namespace {

constexpr int kLargestSide = 8192;  // as a layout allows

bool IsLeft(Grip g) { return g == Grip::kTopLeft || g == Grip::kBottomLeft; }
bool IsTop(Grip g) { return g == Grip::kTopLeft || g == Grip::kTopRight; }

// The shift that brings one of the edges onto one of the others' edges
// within reach, the smallest there is.
std::optional<int> EdgeShift(const std::vector<int>& edges, const std::vector<int>& targets, int reach) {
    std::optional<int> best;
    for (int edge : edges)
        for (int target : targets)
            if (std::abs(target - edge) <= reach && (!best || std::abs(target - edge) < std::abs(*best)))
                best = target - edge;
    return best;
}

// Onto another gauge's edge when one is near, else onto the grid.
int SnapShift(const std::vector<int>& edges, const std::vector<int>& targets, const DragRules& rules) {
    if (std::optional<int> shift = EdgeShift(edges, targets, rules.reach)) return *shift;
    if (rules.grid <= 1) return 0;
    int edge = edges.front();
    int below = int(std::floor(double(edge) / rules.grid)) * rules.grid;
    return (edge - below) * 2 < rules.grid ? below - edge : below + rules.grid - edge;
}

std::vector<int> VerticalEdges(const std::vector<Box>& boxes) {
    std::vector<int> edges;
    for (const Box& b : boxes) edges.insert(edges.end(), {b.x, b.right()});
    return edges;
}

std::vector<int> HorizontalEdges(const std::vector<Box>& boxes) {
    std::vector<int> edges;
    for (const Box& b : boxes) edges.insert(edges.end(), {b.y, b.bottom()});
    return edges;
}

Box Moved(const Box& start, int dx, int dy, const DragRules& rules, const std::vector<Box>& others) {
    Box box{start.x + dx, start.y + dy, start.width, start.height};
    if (!rules.snap) return box;
    box.x += SnapShift({box.x, box.right()}, VerticalEdges(others), rules);
    box.y += SnapShift({box.y, box.bottom()}, HorizontalEdges(others), rules);
    return box;
}

int Side(double length) { return std::clamp(int(std::lround(length)), 1, kLargestSide); }

}  // namespace

std::array<Box, 4> Handles(const Box& box) {
    auto at = [](int cx, int cy) { return Box{cx - kHandleSize / 2, cy - kHandleSize / 2, kHandleSize, kHandleSize}; };
    return {at(box.x, box.y), at(box.right(), box.y), at(box.x, box.bottom()), at(box.right(), box.bottom())};
}

Hit HitTest(const std::vector<Box>& boxes, int selected, int x, int y) {
    if (selected >= 0 && selected < int(boxes.size())) {
        static constexpr Grip kCorners[] = {Grip::kTopLeft, Grip::kTopRight, Grip::kBottomLeft, Grip::kBottomRight};
        std::array<Box, 4> handles = Handles(boxes[size_t(selected)]);
        for (size_t i = 0; i < handles.size(); ++i)
            if (handles[i].Holds(x, y)) return {selected, kCorners[i]};
    }
    for (int i = int(boxes.size()) - 1; i >= 0; --i)
        if (boxes[size_t(i)].Holds(x, y)) return {i, Grip::kBody};
    return {};
}

Box Dragged(const Box& start, Grip grip, int dx, int dy, const DragRules& rules, const std::vector<Box>& others) {
    if (grip == Grip::kNone) return start;
    if (grip == Grip::kBody) return Moved(start, dx, dy, rules, others);
    // The corner held still, and the sides as the pointer asks for them.
    int fixed_x = IsLeft(grip) ? start.right() : start.x, fixed_y = IsTop(grip) ? start.bottom() : start.y;
    double width = start.width + (IsLeft(grip) ? -dx : dx), height = start.height + (IsTop(grip) ? -dy : dy);
    if (rules.keep_proportions && start.width > 0 && start.height > 0) {
        // The scale whose corner lies nearest the pointer along the box's diagonal.
        double w = start.width, h = start.height, scale = (width * w + height * h) / (w * w + h * h);
        width = w * scale;
        height = h * scale;
    }
    int moving_x = IsLeft(grip) ? fixed_x - Side(width) : fixed_x + Side(width);
    int moving_y = IsTop(grip) ? fixed_y - Side(height) : fixed_y + Side(height);
    if (rules.snap) {
        moving_x += SnapShift({moving_x}, VerticalEdges(others), rules);
        moving_y += SnapShift({moving_y}, HorizontalEdges(others), rules);
    }
    // A corner dragged past the one held still leaves a box of one pixel.
    int sized_width = Side(IsLeft(grip) ? fixed_x - moving_x : moving_x - fixed_x);
    int sized_height = Side(IsTop(grip) ? fixed_y - moving_y : moving_y - fixed_y);
    // Snapped, the width leads and the height follows the shape.
    if (rules.keep_proportions && rules.snap && start.width > 0)
        sized_height = Side(double(sized_width) * start.height / start.width);
    return {IsLeft(grip) ? fixed_x - sized_width : fixed_x, IsTop(grip) ? fixed_y - sized_height : fixed_y, sized_width,
            sized_height};
}

}  // namespace panelwindow
