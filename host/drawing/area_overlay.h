// The mouse areas of placed gauges drawn over their picture, so a designer
// sees where a gauge can be clicked and how: each child area's box, coloured
// by the clicks it takes, labelled with its position in the list.
#pragma once

#include <cstdint>

#include "canvas.h"
#include "gauge.h"

namespace host {

// Outline colours (0xAABBGGRR, opaque), chosen in this order of precedence.
constexpr uint32_t kDragAreaColour = 0xFF0099FF;       // takes a drag: orange
constexpr uint32_t kLeftRightAreaColour = 0xFF00EEFF;  // left and right clicks: yellow
constexpr uint32_t kLeftAreaColour = 0xFF33FF33;       // left clicks only: green
constexpr uint32_t kRightAreaColour = 0xFFFF33FF;      // right clicks only: magenta
constexpr uint32_t kOtherAreaColour = 0xFFFFFFFF;      // middle clicks only, or none: white

// The colour an area with these event flags is drawn in.
uint32_t AreaColour(uint32_t event_flags);

// Draws the child areas of one placed gauge (PlacedGauge::ChildAreas) over
// the canvas, in the gauge's place on the panel, clipped to it. Areas earlier
// in the list are drawn over later ones, as they take a click first.
void DrawAreaOverlay(Canvas& canvas, const Rect& place, const std::vector<PlacedGauge::PlacedArea>& areas);

}  // namespace host
