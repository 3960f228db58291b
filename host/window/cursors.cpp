#include "cursors.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace panelwindow {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kCentre = 15.5;   // across: between the middle columns, so mirroring keeps it
constexpr double kCentreY = 17.0;  // a little low, leaving room for the head above the ring
constexpr double kRadius = 10.0;
constexpr double kHalfStroke = 1.6;
// The ring is open at the upper right, between these angles (radians, y
// downwards, so a growing angle turns clockwise on the screen).
constexpr double kGapStart = -5 * kPi / 9;  // the top
constexpr double kGapEnd = -kPi / 9;        // the right

double Cross(double ax, double ay, double bx, double by) { return ax * by - ay * bx; }

bool InTriangle(double px, double py, const double (&t)[3][2]) {
    double d0 = Cross(t[1][0] - t[0][0], t[1][1] - t[0][1], px - t[0][0], py - t[0][1]);
    double d1 = Cross(t[2][0] - t[1][0], t[2][1] - t[1][1], px - t[1][0], py - t[1][1]);
    double d2 = Cross(t[0][0] - t[2][0], t[0][1] - t[2][1], px - t[2][0], py - t[2][1]);
    return (d0 >= 0 && d1 >= 0 && d2 >= 0) || (d0 <= 0 && d1 <= 0 && d2 <= 0);
}

// The clockwise arrow with a plus; the anticlockwise one is its mirror image
// with the plus's upright left out.
bool Inked(double x, double y, bool clockwise) {
    if (!clockwise) x = 2 * kCentre - x;
    double dx = x - kCentre, dy = y - kCentreY;
    double angle = std::atan2(dy, dx);
    bool on_ring = std::fabs(std::hypot(dx, dy) - kRadius) <= kHalfStroke;
    bool in_gap = angle > kGapStart && angle < kGapEnd;
    if (on_ring && !in_gap) return true;
    // The head at the ring's top end, pointing clockwise along the ring.
    double c = std::cos(kGapStart), s = std::sin(kGapStart);
    double tangent_x = -s, tangent_y = c;
    const double head[3][2] = {
        {kCentre + (kRadius - 4.0) * c, kCentreY + (kRadius - 4.0) * s},
        {kCentre + (kRadius + 5.5) * c, kCentreY + (kRadius + 5.5) * s},
        {kCentre + kRadius * c + 8.0 * tangent_x, kCentreY + kRadius * s + 8.0 * tangent_y},
    };
    if (InTriangle(x, y, head)) return true;
    bool across = std::fabs(dy) <= 1.0 && std::fabs(dx) <= 3.5;
    bool upright = std::fabs(dx) <= 1.0 && std::fabs(dy) <= 3.5;
    return across || (clockwise && upright);
}

HCURSOR MakeCursor(const CursorShape& shape) {
    // Monochrome planes, a bit per pixel, most significant first: AND 1 keeps
    // the screen, XOR 1 then inverts it; AND 0 with XOR 0 is black, with 1 white.
    std::vector<uint8_t> and_plane(kCursorSize * kCursorSize / 8, 0xFF), xor_plane(and_plane.size(), 0);
    for (int y = 0; y < kCursorSize; ++y)
        for (int x = 0; x < kCursorSize; ++x) {
            size_t byte = size_t(y * kCursorSize + x) / 8;
            uint8_t bit = uint8_t(0x80 >> (x % 8));
            if (shape[y][x] == CursorInk::kClear) continue;
            and_plane[byte] &= uint8_t(~bit);
            if (shape[y][x] == CursorInk::kWhite) xor_plane[byte] |= bit;
        }
    return CreateCursor(GetModuleHandleA(nullptr), int(kCentre), int(kCentreY), kCursorSize, kCursorSize,
                        and_plane.data(), xor_plane.data());
}

}  // namespace

CursorShape TurningShape(bool clockwise) {
    CursorShape shape{};
    for (int y = 0; y < kCursorSize; ++y)
        for (int x = 0; x < kCursorSize; ++x)
            if (Inked(x, y, clockwise)) shape[y][x] = CursorInk::kBlack;
    // A white rim of one pixel, so the arrow shows on dark faces and light ones.
    CursorShape rimmed = shape;
    for (int y = 0; y < kCursorSize; ++y)
        for (int x = 0; x < kCursorSize; ++x) {
            if (shape[y][x] != CursorInk::kClear) continue;
            for (int ny = std::max(0, y - 1); ny <= std::min(kCursorSize - 1, y + 1); ++ny)
                for (int nx = std::max(0, x - 1); nx <= std::min(kCursorSize - 1, x + 1); ++nx)
                    if (shape[ny][nx] == CursorInk::kBlack) rimmed[y][x] = CursorInk::kWhite;
        }
    return rimmed;
}

HCURSOR CursorForKind(int32_t kind) {
    static const HCURSOR arrow = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
    static const HCURSOR hand = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_HAND));
    static const HCURSOR clockwise = MakeCursor(TurningShape(true));
    static const HCURSOR anticlockwise = MakeCursor(TurningShape(false));
    switch (kind) {
    case 1: return clockwise;
    case 2: return anticlockwise;
    case -1: return arrow;
    default:  // 5, and any other kind an area that takes clicks names
        return hand;
    }
}

}  // namespace panelwindow
