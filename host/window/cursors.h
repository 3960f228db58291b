// The cursors the window shows over the gauges' mouse areas, by the cursor
// kind an area names: 1 on the halves of a knob that turn it clockwise (up,
// on), 2 on those that turn it anticlockwise (down, off), 5 on buttons, pulls
// and the trim slot. Outside any area, and for an area that names none (-1),
// the ordinary arrow.
#pragma once

#include <windows.h>

#include <array>
#include <cstdint>

namespace panelwindow {

constexpr int kCursorSize = 32;

// One cursor pixel: see-through, or drawn black or white.
enum class CursorInk : uint8_t { kClear, kBlack, kWhite };
using CursorShape = std::array<std::array<CursorInk, kCursorSize>, kCursorSize>;  // [y][x]

// A round arrow about the hot spot, turning clockwise with a plus inside
// it, or anticlockwise with a minus.
CursorShape TurningShape(bool clockwise);

// The cursor for an area's cursor kind; made once, kept for the process.
HCURSOR CursorForKind(int32_t kind);

}  // namespace panelwindow
