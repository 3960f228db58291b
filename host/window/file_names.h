// Paths as the window compares module files.
#pragma once

#include <string>

namespace panelwindow {

// Whether two paths name one file, as Windows resolves and compares them.
bool SameFile(const std::string& a, const std::string& b);

}  // namespace panelwindow
