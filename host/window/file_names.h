// Paths as the window compares module files.
#pragma once

#include <string>

namespace panelwindow {

// Whether two paths name one file, as Windows resolves and compares them.
bool SameFile(const std::string& a, const std::string& b);

// The input's path with its extension changed, for the files the window
// writes beside it: "C:\\panels\\in_flight.ini", ".log" -> "C:\\panels\\in_flight.log".
std::string Beside(const std::string& input, const std::string& extension);

}  // namespace panelwindow
