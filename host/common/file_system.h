// What the file system holds at a path, asked through the wide calls so that
// a path in any script is found.
#pragma once

#include <string>
#include <vector>

namespace host {

// Something (a file, a folder, a device) answers to the path.
bool Exists(const std::string& path);
// A folder answers to the path.
bool IsFolder(const std::string& path);
// Two names the file system takes for the same: letters compared without
// case, in any script, as Windows compares file names.
bool SameFileName(const std::string& a, const std::string& b);
// The names of the files (not folders) in the folder, in the order the
// system lists them; none when it is no folder or cannot be read.
std::vector<std::string> FilesIn(const std::string& folder);
// The path made whole: from the drive, with the current folder's part
// filled in and each slash a backslash; as given when it cannot be.
std::string FullPath(const std::string& path);

}  // namespace host
