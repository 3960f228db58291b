// Directions of a needle's table, for painting a scale where the host will
// turn the needle.
#pragma once

#include <cstddef>
#include <vector>

#include "face_geometry.h"
#include "needle_angle.h"

namespace art {

struct DialScale {
    double pivot_x;  // pixel centre of the pivot
    double pivot_y;
    std::vector<needle::TablePoint> rows;  // pixel centres of the table points

    double Direction(double value) const {
        return needle::DirectionForValue(rows.data(), rows.size(), pivot_x, pivot_y, value);
    }
};

// A needle's table as the host reads it: pivot and points at pixel centres.
template <size_t N>
DialScale ScaleOf(int pivot_x, int pivot_y, const ScalePoint (&table)[N]) {
    DialScale scale{pivot_x + 0.5, pivot_y + 0.5, {}};
    for (const ScalePoint& p : table) scale.rows.push_back({p.x + 0.5, p.y + 0.5, p.value});
    return scale;
}

}  // namespace art
