/*
 * Paints the mark directly over the canvas pixels. Only the part of the place within the canvas
 * bounds is visited, but the pattern is measured from the place's own corner, so clipping cuts the
 * mark without shifting it.
 */
#include "stopped_mark.h"

#include <algorithm>
#include <cstdlib>

namespace host {

namespace {

constexpr uint32_t kStripeRed = Pack(200, 30, 30, 255);
constexpr uint32_t kStripeBlack = Pack(24, 24, 24, 255);
constexpr uint32_t kFrame = Pack(255, 40, 40, 255);
constexpr uint32_t kCross = Pack(255, 255, 255, 255);
constexpr int kStripe = 8;
constexpr int kFrameWidth = 2;

}  // namespace

void DrawStoppedMark(Canvas& canvas, int x, int y, int width, int height) {
    Rect shown = canvas.bounds();
    int left = std::max(x, shown.left), top = std::max(y, shown.top);
    // Summed in 64 bits, as x + width may exceed an int.
    int right = int(std::min<long long>(shown.right, (long long)x + width));
    int bottom = int(std::min<long long>(shown.bottom, (long long)y + height));
    for (int py = top; py < bottom; ++py) {
        // Rebased so that index px - left reaches the pixel px - shown.left of the canvas row.
        uint32_t* row = canvas.row(py) - shown.left + left;
        for (int px = left; px < right; ++px) {
            int gx = px - x, gy = py - y;
            uint32_t colour = ((gx + gy) / kStripe) % 2 ? kStripeBlack : kStripeRed;
            bool frame =
                gx < kFrameWidth || gy < kFrameWidth || gx >= width - kFrameWidth || gy >= height - kFrameWidth;
            // The two diagonals, three pixels thick whatever the aspect.
            long long d1 = std::llabs((long long)gx * height - (long long)gy * width);
            long long d2 = std::llabs((long long)gx * height - (long long)(height - 1 - gy) * width);
            // At 200 x 100 this is 300, and each row off a diagonal adds 200, so one row either
            // side passes.
            long long thick = 3LL * std::max(width, height) / 2;
            if (frame)
                colour = kFrame;
            else if (d1 <= thick || d2 <= thick)
                colour = kCross;
            row[px - left] = colour;
        }
    }
}

}  // namespace host
