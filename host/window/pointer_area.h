// What the strip says of the mouse area under the pointer before it is
// clicked: whose area it is and its position in that gauge's list, its box
// in the gauge's own pixels, the cursor and help id it names, and the clicks
// its event flags take.
#pragma once

#include <cstdint>
#include <string>

#include "records.h"

namespace panelwindow {

// "left, right, middle, drag" as far as the flags hold them; "none" if none.
std::string ClickKinds(uint32_t event_flags);

// Three lines, e.g.
//   Under the pointer: XPDR_ORNAK area 3
//   box 37,39 28 x 28, cursor 1, no help id
//   event flags 0x20000000 (left)
std::string DescribeArea(const std::string& gauge, int position, const MouseArea& area);

}  // namespace panelwindow
