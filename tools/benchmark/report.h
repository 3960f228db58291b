// What benchmark prints: every figure it measures on the panel, each
// module's size, and whether the goals the modules and the host are held to
// are met.
#pragma once

#include <string>
#include <vector>

#include "layout_panel.h"
#include "options.h"

namespace bench {

// Measures and prints the whole report on a panel that has run its
// layout's frames; module_files are the files of the gauges placed.
void PrintReport(host::LayoutPanel& panel, const std::vector<std::string>& module_files, const Options& o);

}  // namespace bench
