// The part of a description that comes from running the gauge: what it asks
// of the host by itself, and what one click on each of its areas sends. Every
// call into the module goes through Panel and PlacedGauge, as in any run.
#pragma once

#include <string>

#include "module_description.h"
#include "result.h"

namespace host {

// Frames the standard run makes after starting the gauge.
constexpr int kObservedFrames = 3;

// Places the module alone on a panel at in-flight values with the bus on,
// reads its records (ReadRecords), starts it and runs kObservedFrames frames,
// noting the variables it initializes and looks up and, first generation,
// reading the mouse-area list its install routine hands over. Then clicks
// each child area once, each in a freshly loaded and started gauge, so that
// no click sees another's effects. Every call has the hang limit; a gauge
// the host stops is listed and clicked no more. An error when it does not
// load, or (Error::Kind::kGaugeStopped) its start-up fails.
Result<ModuleDescription> DescribeModule(const std::string& path, double hang_seconds);

}  // namespace host
