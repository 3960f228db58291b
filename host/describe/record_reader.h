// Reading a loaded module's records for a description, defensively: every
// record must lie whole inside the module's image, every walk is bounded,
// and what cannot be followed is noted as a problem instead of read.
#pragma once

#include "gauge_module.h"
#include "module_description.h"

namespace host {

// The header, the element tree and (second generation) the mouse-area list.
// Runs no module code.
void ReadRecords(const GaugeModule& module, ModuleDescription* description);

// A mouse-area list found elsewhere (the first generation hands its list
// over from the install routine).
void ReadAreaList(const GaugeModule& module, const MouseArea* list, ModuleDescription* description);

}  // namespace host
