// The parts of a file's path, split at either kind of slash.
#pragma once

#include <string>

namespace host {

// "C:\panels\KAVORN_CHT.gau" -> "KAVORN_CHT.gau".
std::string FileName(const std::string& path);
// "C:\panels\KAVORN_CHT.gau" -> "C:\panels"; "" when the path names no folder.
std::string FolderOf(const std::string& path);
// Whether the path ends in the extension, whatever the case of its letters,
// with a name before it: "C:\panels\out.PNG", ".png" -> true.
bool HasExtension(const std::string& path, const std::string& extension);

}  // namespace host
