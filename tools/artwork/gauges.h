// Each module's drawing file registers the routine that writes its bitmaps
// into the module's art directory, with one line at namespace scope:
//   const Registration kCylTemp{"cyltemp", DrawCylTemp};
#pragma once

#include <string>
#include <vector>

namespace art {

using DrawRoutine = void (*)(const std::string& art_dir);

struct ArtworkModule {
    std::string directory;  // gauges/<directory>/art
    DrawRoutine draw;
};

std::vector<ArtworkModule>& Registry();

struct Registration {
    Registration(const char* directory, DrawRoutine draw) { Registry().push_back({directory, draw}); }
};

}  // namespace art
