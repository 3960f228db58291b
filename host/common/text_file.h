// A file a user wrote, read whole, as the layout and batch readers take it.
#pragma once

#include <string>

namespace host {

// The file's bytes as they are; false and *error, "PATH: cannot be read: WHY",
// when it cannot be opened.
bool ReadTextFile(const std::string& path, std::string* text, std::string* error);

}  // namespace host
