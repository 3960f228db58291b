// NAVCOM1_ORNAK artwork: the 485 x 147 face and the five pictures the host
// lays over it. Each picture redraws the part of the face it covers with the
// same routine and the same face coordinates, so that only what moves
// differs: the power knob's pointer, the pulled 25K and ident knobs, the swap
// buttons' shade.
#include <algorithm>
#include <cmath>
#include <string>

#include "canvas.h"
#include "fonts.h"
#include "gauges.h"
#include "navcom/geometry.h"

namespace art {

namespace {

using namespace navcom;

const Colour kPanel = Rgb(62, 63, 68);
const Colour kLettering = Rgb(236, 236, 230);
const Colour kFrameLight = Rgb(186, 188, 192);
const Colour kFrameShade = Rgb(104, 105, 110);
const Colour kWindowGlass = Rgb(17, 14, 15);
const Colour kButtonFrame = Rgb(31, 31, 31);
const Colour kFaceButton = Rgb(238, 238, 234);
const Colour kLitButton = Rgb(206, 207, 205);
const Colour kArrow = Rgb(44, 44, 48);
const Colour kKnobShadow = Rgb(24, 24, 27);
const Colour kKnobDark = Rgb(34, 34, 37);
const Colour kKnobLight = Rgb(92, 92, 97);
const Colour kKnobTop = Rgb(46, 46, 50);
const Colour kPointer = Rgb(240, 240, 236);

constexpr double kPi = 3.14159265358979323846;

// A picture of a part of the face: a canvas whose pixel (0, 0) is the face's
// pixel (left, top), so every routine below draws in face coordinates.
class Part {
public:
    Part(int left, int top, int width, int height) : left_(left), top_(top), canvas_(width, height) {}
    Canvas& canvas() { return canvas_; }
    double x(double face_x) const { return face_x - left_; }
    double y(double face_y) const { return face_y - top_; }
    int left() const { return left_; }
    int top() const { return top_; }
    Image Resolve() const { return canvas_.Resolve(); }
    // Resolved with its outermost pixels pure black, so that the knob it
    // shows stands on a transparent surround even where the face's part runs
    // past the picture: there the face's own drawing of it shows through.
    Image ResolveInsideBlackEdge() const {
        Image image = canvas_.Resolve();
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x)
                if (x == 0 || y == 0 || x == image.width - 1 || y == image.height - 1) image.at(x, y) = Pixel{};
        return image;
    }

private:
    int left_, top_;
    Canvas canvas_;
};

// Light falls from the upper left: +1 on that side of a round part, -1 opposite.
double LightOn(double dx, double dy, double radius) {
    return std::clamp((-dx - dy) / (radius * std::sqrt(2.0)), -1.0, 1.0);
}

bool InCircle(double x, double y, double cx, double cy, double r) {
    return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r;
}

// A knurled band between two radii: fine ridges around the rim, lit from the upper left.
void KnurledBand(Part& p, double cx, double cy, double inner, double outer, int ridges, double shade = 1.0) {
    double x = p.x(cx), y = p.y(cy);
    p.canvas().Paint(
        x - outer, y - outer, x + outer, y + outer,
        [=](double px, double py) {
            double d2 = (px - x) * (px - x) + (py - y) * (py - y);
            return d2 <= outer * outer && d2 >= inner * inner;
        },
        [=](double px, double py) {
            double angle = std::atan2(py - y, px - x);
            double ridge = 0.5 + 0.5 * std::cos(angle * ridges);
            Colour c = Mix(kKnobDark, kKnobLight, 0.25 + 0.5 * ridge);
            return Scale(c, shade * (1.0 + 0.4 * LightOn(px - x, py - y, outer)));
        });
}

// The flat top of a knob, slightly brighter towards the light.
void KnobTop(Part& p, double cx, double cy, double radius, double shade = 1.0) {
    double x = p.x(cx), y = p.y(cy);
    p.canvas().Paint(
        x - radius, y - radius, x + radius, y + radius,
        [=](double px, double py) { return InCircle(px, py, x, y, radius); },
        [=](double px, double py) { return Scale(kKnobTop, shade * (1.0 + 0.3 * LightOn(px - x, py - y, radius))); });
}

// The dark ring a knob casts on the face, a little lower right of the knob.
void KnobShadow(Part& p, double cx, double cy, double radius) {
    p.canvas().Disc(p.x(cx + 0.6), p.y(cy + 0.8), radius + 1.2, kKnobShadow);
}

// A white line from near the centre to the rim, direction in degrees clockwise from up.
void Pointer(Part& p, double cx, double cy, double radius, double direction) {
    double a = direction * kPi / 180.0;
    double ux = std::sin(a), uy = -std::cos(a);
    p.canvas().Line(p.x(cx + ux * radius * 0.15), p.y(cy + uy * radius * 0.15), p.x(cx + ux * (radius - 1.3)),
                    p.y(cy + uy * (radius - 1.3)), 1.7, kPointer);
}

// A small knob with a pointer: the power knob.
void PowerKnob(Part& p, double direction) {
    const Knob& k = kPowerKnob;
    KnurledBand(p, k.x, k.y, k.radius - 2.0, k.radius, 18);
    KnobTop(p, k.x, k.y, k.radius - 2.0);
    Pointer(p, k.x, k.y, k.radius - 0.6, direction);
}

// A small plain knob: the ident knob pushed in.
void IdentKnob(Part& p, double cx, double cy, double shade = 1.0) {
    const Knob& k = kIdentKnob;
    KnurledBand(p, cx, cy, k.radius - 2.2, k.radius, 16, shade);
    KnobTop(p, cx, cy, k.radius - 2.2, shade);
    p.canvas().Disc(p.x(cx), p.y(cy), 1.6, Scale(kKnobTop, 0.7 * shade));
}

// A knob pulled out towards the viewer: its knurled side runs from where it
// sat to where its top now is, and the top is drawn last.
void PulledSkirt(Part& p, double from_x, double from_y, double from_r, double to_x, double to_y, double to_r,
                 int ridges) {
    constexpr int kSteps = 24;
    for (int i = 0; i <= kSteps; ++i) {
        double t = double(i) / kSteps;
        double r = from_r + (to_r - from_r) * t;
        KnurledBand(p, from_x + (to_x - from_x) * t, from_y + (to_y - from_y) * t, 0.0, r, ridges, 0.75 + 0.25 * t);
    }
}

// The inner COM knob's top, lettered PULL 25K.
void Cap25k(Part& p, double cx, double cy, double radius, double letters) {
    KnobTop(p, cx, cy, radius, 1.15);
    p.canvas().Ring(p.x(cx), p.y(cy), radius - 0.8, radius, Scale(kKnobTop, 0.75));
    p.canvas().Text(kNarrowBold, "PULL", p.x(cx), p.y(cy - radius * 0.36), letters, kLettering);
    p.canvas().Text(kNarrowBold, "25K", p.x(cx), p.y(cy + radius * 0.40), letters, kLettering);
}

void ComOuterKnob(Part& p) {
    const Knob& o = kComOuterKnob;
    KnurledBand(p, o.x, o.y, kComInnerKnob.radius + 2.5, o.radius, 36);
    p.canvas().Ring(p.x(o.x), p.y(o.y), kComInnerKnob.radius, kComInnerKnob.radius + 2.5, Scale(kKnobTop, 0.8));
}

void ComInnerKnobIn(Part& p) {
    const Knob& i = kComInnerKnob;
    p.canvas().Ring(p.x(i.x), p.y(i.y), i.radius - 0.2, i.radius + 0.6, kKnobShadow);
    KnurledBand(p, i.x, i.y, kComCap.radius + 2.4, i.radius, 26);
    p.canvas().Disc(p.x(i.x), p.y(i.y), kComCap.radius + 2.4, Scale(kKnobTop, 0.85));
    Cap25k(p, kComCap.x, kComCap.y, kComCap.radius + 1.6, 5.4);
}

// Pulled out: smaller in the picture and shifted to the right, its side showing.
void ComInnerKnobPulled(Part& p) {
    const Knob& i = kComInnerKnob;
    const double shift_x = 3.0, shift_y = 0.5, scale = 0.84;
    double top_x = i.x + shift_x, top_y = i.y + shift_y, top_r = i.radius * scale;
    p.canvas().Disc(p.x(i.x), p.y(i.y), i.radius + 0.6, kKnobShadow);
    PulledSkirt(p, i.x, i.y, i.radius * 0.92, top_x, top_y, top_r, 26);
    KnurledBand(p, top_x, top_y, (kComCap.radius + 2.4) * scale, top_r, 26);
    p.canvas().Disc(p.x(top_x), p.y(top_y), (kComCap.radius + 2.4) * scale, Scale(kKnobTop, 0.85));
    Cap25k(p, top_x, top_y + (kComCap.y - i.y) * scale, (kComCap.radius + 1.6) * scale, 5.4 * scale);
}

void NavKnob(Part& p) {
    const Knob& o = kNavOuterKnob;
    const Knob& i = kNavInnerKnob;
    KnobShadow(p, o.x, o.y, o.radius);
    KnurledBand(p, o.x, o.y, i.radius + 2.5, o.radius, 40);
    p.canvas().Ring(p.x(o.x), p.y(o.y), i.radius, i.radius + 2.5, Scale(kKnobTop, 0.8));
    p.canvas().Ring(p.x(i.x), p.y(i.y), i.radius - 0.2, i.radius + 0.6, kKnobShadow);
    KnurledBand(p, i.x, i.y, i.radius - 3.0, i.radius, 28);
    KnobTop(p, i.x, i.y, i.radius - 3.0);
    p.canvas().Disc(p.x(i.x), p.y(i.y), 2.0, Scale(kKnobTop, 0.7));
}

// A swap button with its double-headed arrow, framed in dark grey.
void SwapButton(Part& p, Point at, Colour fill) {
    Canvas& c = p.canvas();
    double x = p.x(at.x), y = p.y(at.y), w = kSwapButtonWidth, h = kSwapButtonHeight;
    c.Rect(x, y, x + w, y + h, kButtonFrame);
    c.Rect(x + 1, y + 1, x + w - 1, y + h - 1, fill);
    c.Rect(x + 1, y + 1, x + w - 1, y + 2, Scale(fill, 1.04));
    c.Rect(x + 1, y + h - 2, x + w - 1, y + h - 1, Scale(fill, 0.86));
    double mid = y + h / 2.0;
    c.Line(x + 9.0, mid, x + w - 9.0, mid, 1.8, kArrow);
    c.Polygon({{x + 4.5, mid}, {x + 10.5, mid - 4.2}, {x + 10.5, mid + 4.2}}, kArrow);
    c.Polygon({{x + w - 4.5, mid}, {x + w - 10.5, mid - 4.2}, {x + w - 10.5, mid + 4.2}}, kArrow);
}

// A display window: light frame, dark glass, USE and STBY under the frequencies.
void DisplayWindow(Canvas& c, int left, int right, double use_x, double stby_x) {
    double x0 = left, x1 = right + 1, y0 = kWindowTop, y1 = kWindowBottom + 1;
    c.Rect(x0, y0, x1, y1, kFrameLight);
    c.Rect(x0 + 1, y1 - 1, x1, y1, Scale(kFrameLight, 0.82));
    c.Rect(x1 - 1, y0 + 1, x1, y1, Scale(kFrameLight, 0.82));
    c.Rect(x0 + 2, y0 + 2, x1 - 2, y1 - 2, kFrameShade);
    c.Paint(
        x0 + 3, y0 + 3, x1 - 3, y1 - 3, [](double, double) { return true; },
        [=](double, double y) { return Scale(kWindowGlass, 1.0 + 0.25 * (y - y0) / (y1 - y0)); });
    c.Text(kSansBold, "USE", use_x, 62.5, 7.0, kLettering, 0.4);
    c.Text(kSansBold, "STBY", stby_x, 62.5, 7.0, kLettering, 0.4);
}

void Screw(Canvas& c, double cx, double cy) {
    c.Disc(cx + 0.5, cy + 0.6, 4.4, kKnobShadow);
    c.Paint(
        cx - 4, cy - 4, cx + 4, cy + 4, [=](double x, double y) { return InCircle(x, y, cx, cy, 3.8); },
        [=](double x, double y) { return Scale(Rgb(120, 121, 126), 1.0 + 0.35 * LightOn(x - cx, y - cy, 3.8)); });
    c.Line(cx - 2.8, cy + 1.6, cx + 2.8, cy - 1.6, 1.1, Rgb(50, 50, 54));
}

// White lettering centred on (cx, cy).
void Label(Canvas& c, const char* text, double cx, double cy, double height = 6.8) {
    c.Text(kSansBold, text, cx, cy, height, kLettering, 0.3);
}

Image Face() {
    Part p(0, 0, kFaceWidth, kFaceHeight);
    Canvas& c = p.canvas();

    // Anodised front, a touch lighter at the top, finely grained, with bevelled edges.
    c.Paint(
        0, 0, kFaceWidth, kFaceHeight, [](double, double) { return true; },
        [](double x, double y) {
            double v = 1.06 - 0.12 * y / kFaceHeight + 0.035 * Speckle(int(x), int(y), 773);
            return Scale(kPanel, v);
        });
    c.Rect(0, 0, kFaceWidth, 1, Scale(kPanel, 1.45));
    c.Rect(0, 0, 1, kFaceHeight, Scale(kPanel, 1.3));
    c.Rect(0, kFaceHeight - 1, kFaceWidth, kFaceHeight, Scale(kPanel, 0.55));
    c.Rect(kFaceWidth - 1, 0, kFaceWidth, kFaceHeight, Scale(kPanel, 0.6));

    // USE and STBY sit under the middle of the active and standby frequencies.
    auto under = [](Point text, int window_right) { return (text.x + window_right) / 2.0; };
    DisplayWindow(c, kComWindowLeft, kComWindowRight, 70.0, under(kComStandbyText, kComWindowRight) + 2.0);
    DisplayWindow(c, kNavWindowLeft, kNavWindowRight, 311.0, under(kNavStandbyText, kNavWindowRight) + 2.0);

    // The strip under the windows: swap buttons and the two names.
    SwapButton(p, kComSwapButton, kFaceButton);
    SwapButton(p, kNavSwapButton, kFaceButton);
    Label(c, "COMM 1", (kComWindowRight + kNavWindowLeft) / 2.0 + 0.5, 83.5, 8.0);
    Label(c, "NAV", 384.0, 83.5, 8.0);

    // Power knob: OFF at seven o'clock, ON up, PULL TEST beside it.
    const Knob& power = kPowerKnob;
    KnobShadow(p, power.x, power.y, power.radius);
    PowerKnob(p, 0.0);
    c.Tick(power.x, power.y, 0.0, power.radius + 1.8, power.radius + 4.0, 1.4, kLettering);
    c.Tick(power.x, power.y, 210.0, power.radius + 1.8, power.radius + 4.0, 1.4, kLettering);
    Label(c, "OFF", power.x - 12.0, power.y + 18.5, 6.4);
    Label(c, "PULL", 83.0, power.y - 4.0, 6.4);
    Label(c, "TEST", 83.0, power.y + 4.5, 6.4);

    // COM dual knob with the PULL 25K cap.
    KnobShadow(p, kComOuterKnob.x, kComOuterKnob.y, kComOuterKnob.radius);
    ComOuterKnob(p);
    ComInnerKnobIn(p);

    // Ident knob in the middle.
    KnobShadow(p, kIdentKnob.x, kIdentKnob.y, kIdentKnob.radius);
    IdentKnob(p, kIdentKnob.x, kIdentKnob.y);
    Label(c, "PULL", 330.0, kIdentKnob.y - 4.0, 6.4);
    Label(c, "IDENT", 330.0, kIdentKnob.y + 4.5, 6.4);

    NavKnob(p);

    Screw(c, 9.5, 137.5);
    Screw(c, 475.5, 137.5);
    return p.Resolve();
}

Image PowerKnobOffPicture() {
    Part p(kPowerKnobOff.x, kPowerKnobOff.y, kPowerKnobWidth, kPowerKnobHeight);
    PowerKnob(p, 210.0);
    return p.Resolve();
}

Image Knob25kPulledPicture() {
    Part p(kKnob25kPulled.x, kKnob25kPulled.y, kKnob25kWidth, kKnob25kHeight);
    ComOuterKnob(p);
    ComInnerKnobPulled(p);
    // The outer knob reaches past the left, top and bottom edges.
    return p.ResolveInsideBlackEdge();
}

// Pulled towards the viewer the cap moves down and the skirt shows above it.
Image IdentKnobPulledPicture() {
    Part p(kIdentKnobPulled.x, kIdentKnobPulled.y, kIdentKnobWidth, kIdentKnobHeight);
    const Knob& k = kIdentKnob;
    const double drop = 3.5;
    PulledSkirt(p, k.x, k.y, k.radius, k.x, k.y + drop, k.radius, 16);
    IdentKnob(p, k.x, k.y + drop, 1.1);
    return p.Resolve();
}

Image SwapButtonPicture(Point at) {
    Part p(at.x, at.y, kSwapButtonWidth, kSwapButtonHeight);
    SwapButton(p, at, kLitButton);
    return p.Resolve();
}

}  // namespace

std::vector<Picture> DrawNavCom() {
    return {
        {"face.bmp", Face()},
        {"power_knob_off.bmp", PowerKnobOffPicture()},
        {"knob_25k_pulled.bmp", Knob25kPulledPicture(), 24},
        {"ident_knob_pulled.bmp", IdentKnobPulledPicture()},
        // The two buttons are one picture, each drawn where its element sits.
        {"com_swap_button.bmp", SwapButtonPicture(kComSwapButton)},
        {"nav_swap_button.bmp", SwapButtonPicture(kNavSwapButton)},
    };
}

const Registration kNavCom{"navcom", DrawNavCom};

}  // namespace art
