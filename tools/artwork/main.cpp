// Redraws every module's bitmaps from the geometry they must match.
// Usage: draw_artwork <root>
// writes <root>/gauges/<module>/art/*.bmp: give the repository to regenerate
// the committed artwork, or another directory to compare against it.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>

#include "gauges.h"

namespace art {

std::vector<ArtworkModule>& Registry() {
    static std::vector<ArtworkModule> modules;
    return modules;
}

}  // namespace art

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <root>\n", argv[0]);
        return 2;
    }
    const std::filesystem::path root = argv[1];
    for (const art::ArtworkModule& module : art::Registry()) {
        std::filesystem::path dir = root / "gauges" / module.directory / "art";
        try {
            std::filesystem::create_directories(dir);
            module.draw(dir.string());
        } catch (const std::exception& e) {
            std::fprintf(stderr, "draw_artwork: %s: %s\n", module.directory.c_str(), e.what());
            return 1;
        }
    }
    return 0;
}
