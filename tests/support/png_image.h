// Reading back a PNG one of our programs wrote, as 8-bit RGBA.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace test {

struct Png {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    const uint8_t* at(int x, int y) const { return rgba.data() + (size_t(y) * width + x) * 4; }
    // 0xAABBGGRR, as the host's canvas holds an opaque pixel.
    uint32_t word(int x, int y) const {
        const uint8_t* p = at(x, y);
        return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
    }
};

// An empty Png and a test failure when the file is not a PNG.
Png ReadPng(const std::string& path);

}  // namespace test
