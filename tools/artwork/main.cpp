// Redraws every module's bitmaps from the geometry they must match.
// Usage: draw_artwork <repository root>
#include <cstdio>
#include <exception>
#include <string>

#include "gauges.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <repository root>\n", argv[0]);
        return 2;
    }
    const std::string root = argv[1];
    try {
        art::DrawCylTemp(root + "/gauges/cyltemp/art");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "draw_artwork: %s\n", e.what());
        return 1;
    }
    return 0;
}
