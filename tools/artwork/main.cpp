// Redraws every module's bitmaps from the geometry they must match.
// Usage: draw_artwork <root>
// writes <root>/gauges/<module>/art/*.bmp: give the repository to regenerate
// the committed artwork, or another directory to compare against it.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>

#include "gauges.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <root>\n", argv[0]);
        return 2;
    }
    const std::filesystem::path root = argv[1];
    auto art_dir = [&](const char* module) {
        std::filesystem::path dir = root / "gauges" / module / "art";
        std::filesystem::create_directories(dir);
        return dir.string();
    };
    try {
        art::DrawCylTemp(art_dir("cyltemp"));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "draw_artwork: %s\n", e.what());
        return 1;
    }
    return 0;
}
