// Slot and ball geometry shared by the gauge's records and the artwork
// program, so the painted ticks and the click area agree with the bitmaps.
#pragma once

namespace trim {

constexpr int kSlotWidth = 64;  // the slot bitmap, and the click area over it
constexpr int kSlotHeight = 225;
constexpr int kSlotTop = 25;  // the slot itself, chamfered at both ends
constexpr int kSlotBottom = 199;
constexpr int kSlotCentreColumn = 32;
constexpr int kTickRows[5] = {33, 73, 112, 151, 191};  // centres; each tick is three rows thick

constexpr int kBallSize = 65;
constexpr int kBallX = 0;  // where the ball image sits at trim 0
constexpr int kBallY = 78;
constexpr int kSphereLeft = 10;  // columns 10 to 54, rows 16 to 60
constexpr int kSphereTop = 16;
constexpr int kSphereDiameter = 45;
constexpr int kStemTop = 3;  // rows 3 to 15, nine columns centred over the sphere
constexpr int kStemWidth = 9;

constexpr double kPixelsPerTrimUnit = 0.004775;

}  // namespace trim
