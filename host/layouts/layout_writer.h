// Writing a layout back after its gauges were moved, scaled, added or
// removed by hand: the text as the user wrote it, with only the gauges'
// lines touched, so comments, blank lines, order and spacing survive a save.
#pragma once

#include <string>
#include <vector>

#include "panel_layout.h"
#include "result.h"

namespace host {

// The layout text with its gauges as `gauges` has them. Each gauge whose
// `line` names one of the text's gauge lines (as ParseLayout numbered them)
// keeps that line, with only the numbers that changed rewritten in place;
// a gauge line no gauge names is deleted; a gauge with line 0 is new and is
// appended after the last gauge line, in the style of the lines there.
// Existing gauges keep the file's order. An Error when a line named is not
// a gauge line of the text, or is named twice.
Result<std::string> WithGauges(const std::string& text, const std::vector<GaugePlacement>& gauges);

}  // namespace host
