// Writing a drawn canvas to a PNG file.
#pragma once

#include <string>

#include "canvas.h"
#include "result.h"

namespace host {

// Writes the canvas as 8-bit RGBA PNG (colours no longer premultiplied).
// An error naming the file and the reason when it cannot be written.
Status WritePng(const Canvas& canvas, const std::string& path);

}  // namespace host
