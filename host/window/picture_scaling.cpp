#include "picture_scaling.h"

#include <algorithm>

namespace panelwindow {

namespace {

// For each of `count` target pixels, the two source pixels a quarter and
// three quarters of the way across it.
std::vector<int> SamplePositions(int source, int count) {
    std::vector<int> at(size_t(count) * 2);
    for (int i = 0; i < count; ++i) {
        at[2 * i] = std::min(source - 1, int((4 * int64_t(i) + 1) * source / (4 * int64_t(count))));
        at[2 * i + 1] = std::min(source - 1, int((4 * int64_t(i) + 3) * source / (4 * int64_t(count))));
    }
    return at;
}

// The rounded mean of four RGBA pixels, a byte lane at a time in two halves.
uint32_t Mean(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    constexpr uint32_t kEven = 0x00FF00FF;
    uint32_t even = ((a & kEven) + (b & kEven) + (c & kEven) + (d & kEven) + 0x00020002) >> 2 & kEven;
    uint32_t odd =
        (((a >> 8) & kEven) + ((b >> 8) & kEven) + ((c >> 8) & kEven) + ((d >> 8) & kEven) + 0x00020002) >> 2 & kEven;
    return even | odd << 8;
}

}  // namespace

void ShrinkPicture(const host::Canvas& picture, int width, int height, std::vector<uint32_t>* to) {
    to->resize(size_t(std::max(width, 0)) * std::max(height, 0));
    if (width <= 0 || height <= 0 || picture.width <= 0 || picture.height <= 0) return;
    std::vector<int> columns = SamplePositions(picture.width, width), rows = SamplePositions(picture.height, height);
    uint32_t* out = to->data();
    for (int y = 0; y < height; ++y) {
        const uint32_t* upper = picture.pixels.data() + size_t(rows[2 * y]) * picture.width;
        const uint32_t* lower = picture.pixels.data() + size_t(rows[2 * y + 1]) * picture.width;
        for (int x = 0; x < width; ++x) {
            int left = columns[2 * x], right = columns[2 * x + 1];
            *out++ = Mean(upper[left], upper[right], lower[left], lower[right]);
        }
    }
}

}  // namespace panelwindow
