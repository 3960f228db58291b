// Where a needle points for a value, from its table rows. Shared by the host's
// renderer and the artwork program, so painted scales and drawn needles agree.
#pragma once

#include <cmath>
#include <cstddef>
#include <numbers>

namespace needle {

struct TablePoint {
    double x;
    double y;
    double value;
};

// Direction from (from_x, from_y) to (to_x, to_y) in degrees clockwise from
// straight up (y grows downward), in [0, 360).
inline double Direction(double from_x, double from_y, double to_x, double to_y) {
    double degrees = std::atan2(to_x - from_x, from_y - to_y) * 180.0 / std::numbers::pi;
    return degrees < 0 ? degrees + 360.0 : degrees;
}

// Rows ascend in value. Between two rows the direction turns clockwise from
// the lower row's to the higher row's, the long way round if that is where
// the higher lies; outside the table the needle stays at the end rows; NaN
// rests on the first row.
inline double DirectionForValue(const TablePoint* rows, size_t count, double pivot_x, double pivot_y, double value) {
    if (count == 0) return 0.0;
    if (!(value > rows[0].value)) return Direction(pivot_x, pivot_y, rows[0].x, rows[0].y);
    for (size_t i = 1; i < count; ++i) {
        if (value <= rows[i].value) {
            double low = Direction(pivot_x, pivot_y, rows[i - 1].x, rows[i - 1].y);
            double high = Direction(pivot_x, pivot_y, rows[i].x, rows[i].y);
            double sweep = std::fmod(high - low + 360.0, 360.0);
            double span = rows[i].value - rows[i - 1].value;
            double fraction = span > 0 ? (value - rows[i - 1].value) / span : 1.0;
            return std::fmod(low + fraction * sweep, 360.0);
        }
    }
    return Direction(pivot_x, pivot_y, rows[count - 1].x, rows[count - 1].y);
}

}  // namespace needle
