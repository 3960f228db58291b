// Directions of a needle's table, for painting a scale where the host will
// turn the needle.
#pragma once

#include <vector>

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

}  // namespace art
