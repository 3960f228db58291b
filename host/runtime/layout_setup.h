// Taking a layout file to a panel: telling a module file from a layout, the
// values a layout sets and the size of the picture it asks for. Shared by
// every front end that shows a layout.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "panel.h"
#include "panel_layout.h"
#include "result.h"

namespace host {

// Modules end in .gau (or .dll), layouts in .ini; otherwise a module is the
// file that starts with the "MZ" of a Windows binary.
bool LooksLikeModule(const std::string& path);

// What shows between the gauges unless the layout says otherwise: the dark
// grey of a panel, 2a2d31.
constexpr uint32_t kDefaultPanelBackground = 0xFF312D2A;
// Frames a layout runs after its clicks unless it says how many.
constexpr int kDefaultLayoutFrames = 2;

// Frames a run of the layout makes: the first, one after each click, then
// the frames it asks for.
int LayoutRunFrames(const PanelLayout& layout);

// The layout's bus switch, then its variables, over whatever the store holds;
// a later setting of a token wins. A ramp starts at its first value and
// reaches its last at the run's last frame.
void ApplyLayoutValues(Panel& panel, const PanelLayout& layout);

// Starts every gauge, runs one frame, then makes the layout's clicks, each
// followed by a frame; a click of an area by its number goes where
// PlacedGauge::PointReaching finds for it. A click naming a gauge that is not
// on the panel is skipped; `missed`, if given, hears of every other click no
// area took.
void StartWithLayoutClicks(Panel& panel, const PanelLayout& layout,
                           const std::function<void(const ClickRequest&)>& missed = {});

// Warnings about the layout's variables, after StartWithLayoutClicks: one
// that no placed gauge read in the start and first frame, and one the model
// keeps as a BCD word given a real, with the word form that works.
std::vector<std::string> VariableWarnings(Panel& panel, const PanelLayout& layout);

// A warning for each gauge the picture does not hold whole: one placed
// at a negative x or y, or beyond the layout's size, is cut off there; one
// wholly outside is not seen at all. Named by its number and module, and
// where it stands.
std::vector<std::string> PlacementWarnings(Panel& panel, const PanelLayout& layout);

// As the layout says, or just around the gauges with the margin left and
// above repeated right and below; a single module (no layout file) fills it.
std::pair<int, int> LayoutPictureSize(Panel& panel, const PanelLayout& layout);

// Whether the panel can be drawn: its picture and its gauges' pictures
// together within the picture limits (each gauge alone is checked as it is
// placed). An Error names the layout, the size asked for and the limit.
Status CheckPanelSize(Panel& panel, const PanelLayout& layout);

}  // namespace host
