// One drawing routine per module; each writes its bitmaps into the module's art directory.
#pragma once

#include <string>

namespace art {

void DrawCylTemp(const std::string& art_dir);

}  // namespace art
