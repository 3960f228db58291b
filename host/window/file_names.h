// Paths as the window names and compares module files.
#pragma once

#include <string>

namespace panelwindow {

// "C:\panels\KAVORN_CHT.gau" -> "KAVORN_CHT.gau"; "C:\panels".
std::string FileName(const std::string& path);
std::string FolderOf(const std::string& path);
// Whether two paths name one file, as Windows resolves and compares them.
bool SameFile(const std::string& a, const std::string& b);

}  // namespace panelwindow
