/*
 * Paints the outlines, tinted insides and list numbers of a gauge's mouse areas over a canvas that
 * already holds a picture. DrawAreaOverlay cuts the gauge's place to the canvas once and hands
 * that clip to each fill, so labels and boxes that stick out are trimmed. For each area the tint
 * goes down first, then the label, then the four edges, all through FillRect.
 */
#include "area_overlay.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "compositing.h"

namespace host {

namespace {

// Digits 0-9, three pixels wide and five high, one row per entry, bit 2 left.
constexpr uint8_t kDigits[10][5] = {
    {7, 5, 5, 5, 7}, {2, 6, 2, 2, 7}, {7, 1, 7, 4, 7}, {7, 1, 7, 1, 7}, {5, 5, 7, 1, 1},
    {7, 4, 7, 1, 7}, {7, 4, 7, 5, 7}, {7, 1, 1, 1, 1}, {7, 5, 7, 5, 7}, {7, 5, 7, 1, 7},
};
constexpr int kDigitWidth = 3, kDigitHeight = 5, kLargestDigitScale = 3;
// A fifth of the colour over the inside, so the face stays readable.
constexpr uint32_t kFillAlpha = 51;
constexpr uint32_t kLabelBacking = 0xFF101010;

// Nothing outside the clip is touched, so the clip must itself lie within the canvas.
void FillRect(Canvas& canvas, const Rect& clip, const Rect& r, uint32_t colour) {
    Rect inside = Intersect(clip, r);
    for (int y = inside.top; y < inside.bottom; ++y)
        for (int x = inside.left; x < inside.right; ++x) canvas.at(x, y) = Over(colour, canvas.at(x, y));
}

// The channels are scaled along with the alpha, rounded to nearest: a channel of 200 becomes (200
// * 51 + 127) / 255 = 40.
uint32_t Faint(uint32_t colour) {
    auto part = [](uint32_t c) { return (c * kFillAlpha + 127) / 255; };
    return Pack(part(Red(colour)), part(Green(colour)), part(Blue(colour)), kFillAlpha);
}

// The list position at the box's top-left corner, inside the outline, in
// digits as large as fit the box (at least the smallest).
void DrawLabel(Canvas& canvas, const Rect& clip, const Rect& box, int number, uint32_t colour) {
    std::string digits = std::to_string(number);
    int n = int(digits.size());
    int scale = kLargestDigitScale;
    // Each digit takes three columns and a gap, plus one leading gap. For "12" in a 20 by 20 box,
    // scale 3 needs 27 by 21 and fails against 18 by 18; scale 2 needs 18 by 14 and fits.
    auto width = [&](int s) { return n * (kDigitWidth + 1) * s + s; };
    auto height = [&](int s) { return (kDigitHeight + 2) * s; };
    while (scale > 1 && (width(scale) > box.right - box.left - 2 || height(scale) > box.bottom - box.top - 2)) --scale;
    int x0 = box.left + 1, y0 = box.top + 1;
    FillRect(canvas, clip, {x0, y0, x0 + width(scale), y0 + height(scale)}, kLabelBacking);
    for (int d = 0; d < n; ++d) {
        const uint8_t* rows = kDigits[digits[d] - '0'];
        int left = x0 + scale + d * (kDigitWidth + 1) * scale;
        for (int row = 0; row < kDigitHeight; ++row)
            for (int column = 0; column < kDigitWidth; ++column)
                if (rows[row] >> (kDigitWidth - 1 - column) & 1)
                    FillRect(canvas, clip,
                             {left + column * scale, y0 + scale + row * scale, left + (column + 1) * scale,
                              y0 + scale + (row + 1) * scale},
                             colour);
    }
}

// Clamped before the cast, since converting a double beyond int's range is undefined; the fraction
// is dropped toward zero.
int Pixel(double edge) { return int(std::clamp(edge, -1e6, 1e6)); }

}  // namespace

// The order of the tests matters: an area that takes both a left drag and clicks gets the drag
// colour.
uint32_t AreaColour(uint32_t event_flags) {
    bool left = event_flags & kLeftClick, right = event_flags & kRightClick;
    if (event_flags & kLeftDrag) return kDragAreaColour;
    if (left && right) return kLeftRightAreaColour;
    if (left) return kLeftAreaColour;
    if (right) return kRightAreaColour;
    return kOtherAreaColour;
}

void DrawAreaOverlay(Canvas& canvas, const Rect& place, const std::vector<PlacedGauge::PlacedArea>& areas) {
    Rect clip = Intersect(canvas.bounds(), place);
    if (clip.empty()) return;
    // Backwards, so that where boxes overlap the earlier area is painted last and stays on top.
    for (auto a = areas.rbegin(); a != areas.rend(); ++a) {
        Rect box{place.left + Pixel(a->left), place.top + Pixel(a->top), place.left + Pixel(a->right),
                 place.top + Pixel(a->bottom)};
        // Edges at 10.2 and 10.9 both become 10, which leaves nothing to draw.
        if (box.empty()) continue;
        uint32_t colour = AreaColour(a->record.event_flags);
        FillRect(canvas, clip, {box.left + 1, box.top + 1, box.right - 1, box.bottom - 1}, Faint(colour));
        // The outline goes over the label: in a box too small for it, the
        // box's edges still show.
        DrawLabel(canvas, clip, box, a->index, colour);
        FillRect(canvas, clip, {box.left, box.top, box.right, box.top + 1}, colour);
        FillRect(canvas, clip, {box.left, box.bottom - 1, box.right, box.bottom}, colour);
        FillRect(canvas, clip, {box.left, box.top, box.left + 1, box.bottom}, colour);
        FillRect(canvas, clip, {box.right - 1, box.top, box.right, box.bottom}, colour);
    }
}

}  // namespace host
