// What the file system holds at a path, asked through the wide calls so that
// a path in any script is found.
#pragma once

#include <string>

namespace host {

// Something (a file, a folder, a device) answers to the path.
bool Exists(const std::string& path);
// A folder answers to the path.
bool IsFolder(const std::string& path);
// Two names the file system takes for the same: letters compared without
// case, in any script, as Windows compares file names.
bool SameFileName(const std::string& a, const std::string& b);

}  // namespace host
