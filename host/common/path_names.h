// The parts of a file's path, split at either kind of slash.
#pragma once

#include <string>

namespace host {

// "C:\panels\KAVORN_CHT.gau" -> "KAVORN_CHT.gau".
std::string FileName(const std::string& path);
// "C:\panels\KAVORN_CHT.gau" -> "C:\panels"; "" when the path names no folder.
std::string FolderOf(const std::string& path);

}  // namespace host
