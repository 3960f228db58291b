// How much of a module file is bitmap data and how much is the rest (code,
// records, tables, the other resources and the file's own structure).
#pragma once

#include <cstdint>
#include <string>

#include "result.h"

namespace bench {

struct ModuleSize {
    uint64_t file = 0;
    uint64_t bitmaps = 0;  // every bitmap resource's data
    uint64_t rest() const { return file - bitmaps; }
};

// An Error when the file cannot be read or loaded as data.
host::Result<ModuleSize> MeasureModule(const std::string& path);

}  // namespace bench
