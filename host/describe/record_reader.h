// Reading a module's records for a description, through the record reader
// (module_records.h): every record must lie whole inside a section of the
// module's image, every walk is bounded, and what cannot be followed is noted
// as a problem instead of read.
#pragma once

#include <string>

#include "gauge_module.h"
#include "module_description.h"
#include "result.h"

namespace host {

// The header, the element tree and (second generation) the mouse-area list
// of a loaded module. Runs no module code.
void ReadRecords(const GaugeModule& module, ModuleDescription* description);

// A mouse-area list found elsewhere (the first generation hands its list
// over from the install routine).
void ReadAreaList(const GaugeModule& module, const MouseArea* list, ModuleDescription* description);

// The same description of the records from the module file alone, mapped as
// the loader would map it but never run; its bitmaps are read from its
// resources as data. An error when the file cannot be read or its records
// are not a gauge module's.
Result<ModuleDescription> ReadRecordsOnly(const std::string& path);

}  // namespace host
