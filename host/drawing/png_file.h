// Writing a drawn canvas to a PNG file.
#pragma once

#include <string>

#include "canvas.h"

namespace host {

// Writes the canvas as 8-bit RGBA PNG (colours no longer premultiplied).
// false and *error naming the file and the reason when it cannot be written.
bool WritePng(const Canvas& canvas, const std::string& path, std::string* error);

}  // namespace host
