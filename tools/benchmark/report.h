// What benchmark prints: every figure it measures on the panel, in process
// and in runners, each module's size, and whether the goals the modules and
// the host are held to are met.
#pragma once

#include "options.h"
#include "panel_layout.h"
#include "result.h"

namespace bench {

// Sets the layout's panel up, each way and as often as the measurements
// need, and prints the whole report; an Error when a panel cannot be set up.
host::Status PrintReport(const host::PanelLayout& layout, const Options& o);

}  // namespace bench
