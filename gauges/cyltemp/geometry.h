// Dial geometry shared by the gauge's records and the artwork program, so the
// painted scale lies exactly where the host turns the needle.
#pragma once

#include "face_geometry.h"

namespace cyltemp {

constexpr int kDialSize = 138;
constexpr int kPivotX = 67;  // needle pivot on the dial
constexpr int kPivotY = 91;
constexpr int kNeedleWidth = 55;
constexpr int kNeedleHeight = 7;
constexpr int kNeedlePivotX = 4;  // pivot inside the needle bitmap
constexpr int kNeedlePivotY = 4;
constexpr int kNeedleBodyStart = 15;

// Points on the scale arc, about 67 pixels from the pivot.
constexpr ScalePoint kScale[6] = {
    {19, 44, 0.0}, {23, 41, 200.0}, {49, 26, 300.0}, {83, 26, 400.0}, {113, 41, 500.0}, {116, 45, 1000.0},
};

}  // namespace cyltemp
