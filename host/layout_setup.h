// Taking a layout file to a panel: telling a module file from a layout, the
// values a layout sets and the size of the picture it asks for. Shared by
// every front end that shows a layout.
#pragma once

#include <string>
#include <utility>

#include "panel.h"
#include "panel_layout.h"

namespace host {

// The folder the running program was started from, where the build puts
// the modules folder beside it.
std::string ExecutableFolder();

// Modules end in .gau (or .dll), layouts in .ini; otherwise a module is the
// file that starts with the "MZ" of a Windows binary.
bool LooksLikeModule(const std::string& path);

// The layout's bus switch, then its variables, over whatever the store holds.
void ApplyLayoutValues(Panel& panel, const PanelLayout& layout);

// As the layout says, or just around the gauges with the margin left and
// above repeated right and below; a single module (no layout file) fills it.
std::pair<int, int> LayoutPictureSize(Panel& panel, const PanelLayout& layout);

}  // namespace host
