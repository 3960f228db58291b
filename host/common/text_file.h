// A file a user wrote, read whole, as the layout and batch readers take it.
#pragma once

#include <string>

#include "result.h"

namespace host {

// The file's bytes as they are, or an Error "PATH: cannot be read: WHY".
Result<std::string> ReadTextFile(const std::string& path);

}  // namespace host
