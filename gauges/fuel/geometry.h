// Dial geometry shared by the gauge's records and the artwork program, so the
// painted graduations lie exactly where the host turns the needle.
#pragma once

#include "face_geometry.h"

namespace fuel {

constexpr int kDialSize = 302;
constexpr int kPivotX = 150;  // needle pivot on the dial: the face's centre
constexpr int kPivotY = 150;
constexpr int kBezelLeft = 22;  // outer edge of the bezel ring, inclusive pixels
constexpr int kBezelRight = 279;
constexpr int kBezelTop = 21;
constexpr int kBezelBottom = 278;

constexpr int kNeedleWidth = 125;
constexpr int kNeedleHeight = 21;
constexpr int kNeedlePivotX = 10;  // pivot inside the needle bitmap
constexpr int kNeedlePivotY = 10;
constexpr int kNeedleHubFirst = 10;  // columns where the needle fills every row
constexpr int kNeedleHubLast = 15;

// The 0 and 100 graduations; the scale runs clockwise between them over the
// top, 297.6 degrees.
constexpr ScalePoint kScale[2] = {{95, 248, 0.0}, {212, 245, 100.0}};

}  // namespace fuel
