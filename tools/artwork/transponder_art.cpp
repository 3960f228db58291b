// XPDR_ORNAK artwork: the 443 x 115 face, the five mode-knob pictures, the
// IDENT glass dark and lit, and the reply lamp dark and lit.
#include <algorithm>
#include <cmath>
#include <string>

#include "canvas.h"
#include "fonts.h"
#include "gauges.h"
#include "transponder/geometry.h"

namespace art {

namespace {

using namespace transponder;

const Colour kWhite = Rgb(236, 236, 230);
const Colour kNearBlack = Rgb(16, 16, 18);
const Colour kRecess = Rgb(24, 24, 27);

// The matte dark-grey front, grained per pixel. The ALT knob picture repeats
// it around its knob, so it is a function of face pixels alone.
Colour PanelAt(double x, double y) {
    // Flooring gives every point inside one face pixel the same Speckle arguments, so the grain is
    // constant across a pixel. Beneath the grain the grey falls evenly from 60 at the top edge to
    // 52 at the bottom.
    double v = 60.0 - 8.0 * y / kFaceHeight + 4.0 * Speckle(int(std::floor(x)), int(std::floor(y)), 773);
    // The casts drop the fraction, and blue sits 3 above the other two for a cool tint: v = 56.7
    // gives (56, 56, 59).
    return Rgb(int(v), int(v), int(v + 3));
}

double Radians(double degrees) { return degrees * M_PI / 180.0; }

// A point at a distance from a centre, on a direction clockwise from up.
std::pair<double, double> Towards(double cx, double cy, double direction_deg, double distance) {
    // Rows grow downwards, so the cosine is subtracted: direction 0 gives (cx, cy - distance) and
    // direction 90 gives (cx + distance, cy).
    double a = Radians(direction_deg);
    return {cx + distance * std::sin(a), cy - distance * std::cos(a)};
}

// Light falls from the upper left: +1 on that side of a disc, -1 opposite.
double LightOn(double x, double y, double cx, double cy, double radius) {
    // At the upper-left rim both offsets are -radius / sqrt(2), which sum to sqrt(2) * radius and
    // so give exactly 1. The result is not clamped, so pass the radius of the disc being painted;
    // points beyond it go past +1 or -1.
    return (-(x - cx) - (y - cy)) / (std::sqrt(2.0) * radius);
}

void Screw(Canvas& c, double cx, double cy) {
    const double r = 3.2;
    c.Paint(
        cx - r, cy - r, cx + r, cy + r, [=](double x, double y) { return std::hypot(x - cx, y - cy) <= r; },
        [=](double x, double y) { return Scale(Rgb(118, 118, 122), 1.0 + 0.35 * LightOn(x, y, cx, cy, r)); });
    // Each end of the slot lies about 3.1 from the centre, just within the head's radius of 3.2.
    c.Line(cx - 2.2, cy + 2.2, cx + 2.2, cy - 2.2, 0.9, Rgb(42, 42, 45));
}

// The mode knob's round skirt, with grip ridges round its edge.
void ModeKnobSkirt(Canvas& c, double cx, double cy) {
    const double r = kModeKnobSkirtRadius;
    c.Paint(
        cx - r, cy - r, cx + r, cy + r, [=](double x, double y) { return std::hypot(x - cx, y - cy) <= r; },
        [=](double x, double y) {
            double d = std::hypot(x - cx, y - cy);
            // Only the outer 2 pixels carry ridges; everything further in is plain.
            if (d < r - 2.0) return kNearBlack;
            double a = std::atan2(y - cy, x - cx);
            // The sign of sin(20a) splits the rim into 20 light and 20 dark sectors of 9 degrees
            // each. The multiplier must stay a whole number, or the pattern breaks where atan2
            // jumps from pi to -pi.
            return std::sin(a * 20) > 0 ? Rgb(30, 30, 33) : kNearBlack;
        });
}

void ModeKnobLettering(Canvas& c) {
    // The labels are matched to kModeDirections by index, so both must keep the same order, as
    // must the file names in DrawTransponder.
    const char* labels[kModePositions] = {"OFF", "SBY", "ON", "ALT", "TST"};
    for (int i = 0; i < kModePositions; ++i) {
        double direction = kModeDirections[i];
        // Ticks stay outside the picture's square so that no picture hides them.
        auto [x0, y0] = Towards(kModeKnobCentreX, kModeKnobCentreY, direction, 20.5);
        auto [x1, y1] = Towards(kModeKnobCentreX, kModeKnobCentreY, direction, 23.5);
        c.Line(x0, y0, x1, y1, 1.4, kWhite);
        // Words are wider than they are tall, so labels move outwards as their direction nears the
        // horizontal: 28 straight up, 29.75 at 30 degrees, 31.5 at 90 degrees.
        double distance = 28.0 + 3.5 * std::fabs(std::sin(Radians(direction)));
        auto [lx, ly] = Towards(kModeKnobCentreX, kModeKnobCentreY, direction, distance);
        c.Text(kSansBold, labels[i], lx, ly, 6.0, kWhite, 0.2);
    }
}

void IdentButtonFrame(Canvas& c) {
    const double x0 = kIdentGlassPosition.x, y0 = kIdentGlassPosition.y;
    const double x1 = x0 + kIdentGlassWidth, y1 = y0 + kIdentGlassHeight;
    c.Text(kSansBold, "IDENT", (x0 + x1) / 2, y0 - 7.5, 6.0, kWhite, 0.4);
    c.Paint(
        x0 - 2, y0 - 2, x1 + 2, y1 + 2, [](double, double) { return true; },
        [=](double x, double y) {
            // t runs from 0 at the glass's upper-left corner to 1 at its lower-right. The frame
            // reaches 2 pixels past both corners, where t leaves that range, hence the clamp
            // below.
            double t = ((x - x0) + (y - y0)) / (kIdentGlassWidth + kIdentGlassHeight);
            return Mix(Rgb(150, 150, 154), Rgb(78, 78, 82), std::clamp(t, 0.0, 1.0));
        });
    // Each fill covers the middle of the one before, leaving one pixel of the gradient frame and
    // one of recess visible around the glass.
    c.Rect(x0 - 1, y0 - 1, x1 + 1, y1 + 1, kRecess);
    c.Rect(x0, y0, x1, y1, Rgb(112, 96, 96));
}

void ReplyLampOpening(Canvas& c) {
    const double cx = kReplyLampCentreX, cy = kReplyLampCentreY, r = kReplyLampRadius;
    const double bezel = r + 2.2;
    c.Paint(
        cx - bezel, cy - bezel, cx + bezel, cy + bezel,
        [=](double x, double y) { return std::hypot(x - cx, y - cy) <= bezel; },
        [=](double x, double y) { return Scale(Rgb(104, 104, 108), 1.0 + 0.4 * LightOn(x, y, cx, cy, bezel)); });
    // Painted over the middle of the bezel disc, so that a ring 2.2 wide remains around the
    // opening.
    c.Paint(
        cx - r, cy - r, cx + r, cy + r, [=](double x, double y) { return std::hypot(x - cx, y - cy) <= r; },
        [=](double x, double y) {
            return Mix(Rgb(46, 34, 20), Rgb(20, 18, 16), std::min(1.0, std::hypot(x - cx, y - cy) / r));
        });
    c.Text(kSansBold, "REPLY", cx, cy + bezel + 5.5, 5.0, kWhite, 0.4);
}

void DisplayWindow(Canvas& c) {
    const Box w = kDisplayWindow, g = kDisplayGlass;
    c.Rect(w.x, w.y, w.x + w.width, w.y + w.height, Rgb(84, 84, 88));
    // Starting one pixel in from the left and top but reaching the right and bottom edges, this
    // leaves a light line on the first two sides and a dark one on the others once the next fill
    // is inset all round.
    c.Rect(w.x + 1, w.y + 1, w.x + w.width, w.y + w.height, Rgb(40, 40, 43));
    c.Rect(w.x + 1, w.y + 1, w.x + w.width - 1, w.y + w.height - 1, Rgb(20, 20, 22));
    c.Paint(
        g.x, g.y, g.x + g.width, g.y + g.height,
        [=](double x, double y) { return x >= g.x && x < g.x + g.width && y >= g.y && y < g.y + g.height; },
        [=](double x, double y) {
            double t = (y - g.y) / g.height;
            Colour glass = Mix(Rgb(34, 62, 50), Rgb(14, 32, 26), t);
            // A faint oblique reflection across the glass.
            double band = std::fabs(std::fmod(x - 0.9 * (y - g.y) - g.x + 400.0, 140.0) - 70.0);
            // The stripe is 20 pixels wide, repeats every 140 and moves right by 0.9 per row. On
            // the glass's top row it covers offsets 80 to 100, since 480 to 500 leaves 60 to 80
            // after fmod. Adding 400 keeps the dividend positive, because fmod takes the
            // dividend's sign.
            return band < 10 ? Scale(glass, 1.12) : glass;
        });
    // The dividers go on after the glass, whose paint would otherwise cover them.
    for (int divider : kPaneDividers)
        c.Rect(divider, g.y, divider + kPaneDividerWidth, g.y + g.height, Rgb(20, 20, 22));
}

void CodeKnobPicture(Canvas& c, double cx, double cy) {
    const double r = kCodeKnobRadius, cap = r - 2.6;
    // The shadow sits towards the lower right, away from the light, and must come first so that
    // the knob hides all but its edge.
    c.Disc(cx + 1.2, cy + 1.6, r + 0.3, Rgb(32, 32, 35));
    c.Paint(
        cx - r, cy - r, cx + r, cy + r, [=](double x, double y) { return std::hypot(x - cx, y - cy) <= r; },
        [=](double x, double y) {
            double a = std::atan2(y - cy, x - cx);
            // Thirty light and thirty dark ridges, 6 degrees each; the cap painted next leaves
            // only the outer 2.6 pixels of them showing.
            Colour rim = std::sin(a * 30) > 0 ? Rgb(128, 128, 132) : Rgb(96, 96, 100);
            return Scale(rim, 1.0 + 0.3 * LightOn(x, y, cx, cy, r));
        });
    c.Paint(
        cx - cap, cy - cap, cx + cap, cy + cap, [=](double x, double y) { return std::hypot(x - cx, y - cy) <= cap; },
        [=](double x, double y) { return Scale(Rgb(138, 138, 142), 1.0 + 0.3 * LightOn(x, y, cx, cy, cap)); });
    c.Disc(cx, cy, 1.7, kWhite);
}

Image Face() {
    Canvas c(kFaceWidth, kFaceHeight);
    c.Paint(
        0, 0, kFaceWidth, kFaceHeight, [](double, double) { return true; }, PanelAt);
    // Bevelled edge, lit from the upper left.
    c.Rect(0, 0, kFaceWidth, 1.5, Rgb(104, 104, 108));
    c.Rect(0, 0, 1.5, kFaceHeight, Rgb(96, 96, 100));
    // The bottom and right strips come after the light ones, so the corners they share with those
    // come out dark.
    c.Rect(0, kFaceHeight - 1.5, kFaceWidth, kFaceHeight, Rgb(30, 30, 33));
    c.Rect(kFaceWidth - 1.5, 0, kFaceWidth, kFaceHeight, Rgb(34, 34, 37));
    // Naming std::pair in the first entry fixes the list's element type; the bare braces after it
    // could not be deduced alone.
    for (auto [x, y] : {std::pair{7.5, 7.5},
                        {kFaceWidth - 7.5, 7.5},
                        {7.5, kFaceHeight - 7.5},
                        {kFaceWidth - 7.5, kFaceHeight - 7.5}})
        Screw(c, x, y);

    // The face gets the skirt alone; the cap and pointer are drawn only in the ModeKnob pictures.
    ModeKnobSkirt(c, kModeKnobCentreX, kModeKnobCentreY);
    ModeKnobLettering(c);
    IdentButtonFrame(c);
    ReplyLampOpening(c);
    DisplayWindow(c);
    for (const CodeKnob& knob : kCodeKnobs) CodeKnobPicture(c, CodeKnobCentreX(knob), kCodeKnobCentreY);

    c.Text(kSansBold, "ORNAK", 209.5, 92.0, 9.0, kWhite, 1.2);
    c.Text(kSansRegular, "TRANSPONDER", 358.5, 92.0, 6.5, kWhite, 1.0);
    return c.Resolve();
}

// The position indexes kModeDirections unchecked, so it must lie from 0 to kModePositions - 1.
// Adding kModeKnobPosition turns picture coordinates into face coordinates, which makes PanelAt
// repeat the grain Face paints there.
Image ModeKnob(int position) {
    const double size = kModeKnobSize, cx = size / 2, cy = size / 2;
    Canvas c(kModeKnobSize, kModeKnobSize);
    // At ALT the picture covers its square with the face's own grain.
    if (position == kAltPosition)
        c.Paint(
            0, 0, size, size, [](double, double) { return true; },
            [](double x, double y) { return PanelAt(x + kModeKnobPosition.x, y + kModeKnobPosition.y); });
    ModeKnobSkirt(c, cx, cy);
    const double cap = kModeKnobSkirtRadius - 3.5;
    c.Paint(
        cx - cap, cy - cap, cx + cap, cy + cap, [=](double x, double y) { return std::hypot(x - cx, y - cy) <= cap; },
        [=](double x, double y) { return Scale(Rgb(66, 66, 70), 1.0 + 0.4 * LightOn(x, y, cx, cy, cap)); });
    auto [x0, y0] = Towards(cx, cy, kModeDirections[position], 2.5);
    auto [x1, y1] = Towards(cx, cy, kModeDirections[position], kModeKnobSkirtRadius - 0.5);
    // Drawn last, because the pointer crosses both the cap and the ridged rim.
    c.Line(x0, y0, x1, y1, 2.2, kWhite);
    return c.Resolve();
}

Image IdentGlass(bool lit) {
    const double w = kIdentGlassWidth, h = kIdentGlassHeight;
    Canvas c(kIdentGlassWidth, kIdentGlassHeight);
    c.Paint(
        0, 0, w, h, [](double, double) { return true; },
        [=](double x, double y) {
            double edge = std::min({x, y, w - x, h - y});
            // The glow rises from 0 at the nearest side to 1 four pixels in, so a point one pixel
            // from a side gets 0.25.
            double glow = std::clamp(edge / 4.0, 0.0, 1.0);
            Colour body = lit ? Mix(Rgb(214, 58, 26), Rgb(255, 122, 64), glow)
                              : Mix(Rgb(118, 100, 102), Rgb(160, 138, 140), glow);
            // A highlight along the top of the glass.
            if (y > 2.0 && y < 4.0 && x > 3.0 && x < w - 3.0) body = Mix(body, Rgb(255, 236, 226), lit ? 0.35 : 0.2);
            return body;
        });
    return c.Resolve();
}

// Unlit, nothing is painted and the canvas is resolved as it was created.
Image ReplyLamp(bool lit) {
    Canvas c(kReplyLampWidth, kReplyLampHeight);
    if (lit) {
        const double cx = kReplyLampWidth / 2.0, cy = kReplyLampHeight / 2.0, r = kReplyLampRadius;
        c.Paint(
            0, 0, kReplyLampWidth, kReplyLampHeight,
            [=](double x, double y) { return std::hypot(x - cx, y - cy) <= r; },
            [=](double x, double y) {
                // The bright spot is shifted 1.2 up and left of the centre. The far rim is then
                // about r + 1.7 away, more than the divisor, so the ratio is capped at 1.
                double d = std::hypot(x - cx + 1.2, y - cy + 1.2) / (r + 1.2);
                return Mix(Rgb(255, 226, 130), Rgb(226, 128, 12), std::min(1.0, d));
            });
    }
    return c.Resolve();
}

}  // namespace

std::vector<Picture> DrawTransponder() {
    std::vector<Picture> pictures{
        {"face.bmp", Face()},
        {"reply_lamp_dark.bmp", ReplyLamp(false)},
        {"reply_lamp_lit.bmp", ReplyLamp(true)},
    };
    // Indexed together with kModeDirections through ModeKnob, so reordering these names alone
    // would save pictures under the wrong mode.
    const char* positions[kModePositions] = {"off", "sby", "on", "alt", "tst"};
    for (int i = 0; i < kModePositions; ++i)
        pictures.push_back({std::string("mode_knob_") + positions[i] + ".bmp", ModeKnob(i)});
    pictures.push_back({"ident_glass_dark.bmp", IdentGlass(false)});
    pictures.push_back({"ident_glass_lit.bmp", IdentGlass(true)});
    return pictures;
}

// Constructing this object adds the module to Registry(), whose list is created on first use, so
// the order in which the drawing files are initialised does not matter. The string is also the
// folder name under gauges.
const Registration kTransponder{"transponder", DrawTransponder};

}  // namespace art
