// Where the radio's parts lie on its 485 x 147 face, shared by the gauge's
// records and the artwork program: the element positions, the mouse boxes and
// the parts the pictures draw under them.
#pragma once

#include "face_geometry.h"

namespace navcom {

constexpr int kFaceWidth = 485;
constexpr int kFaceHeight = 147;

// Top left corners of the ten elements, in chain order after the face.
constexpr Point kComActiveText = {24, 13};
constexpr Point kComStandbyText = {135, 13};
constexpr Point kComSwapButton = {86, 74};
constexpr Point kNavActiveText = {263, 13};
constexpr Point kNavStandbyText = {371, 13};
constexpr Point kNavSwapButton = {332, 74};
constexpr Point kPowerKnobOff = {41, 107};
constexpr Point kKnob25kPulled = {154, 85};
constexpr Point kIdentKnobPulled = {286, 106};

// Text boxes end two pixels past the face's right edge.
constexpr int TextBoxWidth(Point text) { return kFaceWidth + 2 - text.x; }
constexpr int kTextBoxHeight = 38;

// Picture sizes.
constexpr int kSwapButtonWidth = 31;
constexpr int kSwapButtonHeight = 18;
constexpr int kPowerKnobWidth = 19;
constexpr int kPowerKnobHeight = 20;
constexpr int kKnob25kWidth = 41;
constexpr int kKnob25kHeight = 42;
constexpr int kIdentKnobWidth = 23;
constexpr int kIdentKnobHeight = 26;

// Mouse boxes, in the order of the mouse-area list.
constexpr Box kPowerKnobLeftBox = {27, 105, 14, 25};
constexpr Box kPowerKnobRightBox = {60, 106, 14, 23};
constexpr Box kComSwapBox = {86, 73, 30, 18};
constexpr Box kKnob25kBox = {166, 100, 11, 14};
constexpr Box kComOuterLeftBox = {140, 82, 13, 45};
constexpr Box kComInnerLeftBox = {155, 93, 9, 27};
constexpr Box kComInnerRightBox = {177, 92, 12, 30};
constexpr Box kComOuterRightBox = {189, 83, 15, 43};
constexpr Box kIdentBox = {289, 107, 17, 21};
constexpr Box kNavSwapBox = {333, 73, 30, 18};
constexpr Box kNavOuterLeftBox = {393, 79, 17, 49};
constexpr Box kNavInnerLeftBox = {410, 88, 13, 31};
constexpr Box kNavInnerRightBox = {425, 88, 14, 33};
constexpr Box kNavOuterRightBox = {439, 82, 16, 45};
constexpr Box kPowerKnobPullBox = {44, 110, 12, 14};

// Display windows: light frames from x0 to x1 (inclusive), y 2 to 72.
constexpr int kWindowTop = 2;
constexpr int kWindowBottom = 72;
constexpr int kComWindowLeft = 1;
constexpr int kComWindowRight = 236;
constexpr int kNavWindowLeft = 246;
constexpr int kNavWindowRight = 482;

// Knobs, in pixel coordinates (0.5 is the centre of the first pixel). The
// power and ident knobs sit in the middle of their pictures; the dual knobs
// are centred on their mouse boxes.
struct Knob {
    double x;
    double y;
    double radius;
};

constexpr Knob kPowerKnob = {kPowerKnobOff.x + kPowerKnobWidth / 2.0, kPowerKnobOff.y + kPowerKnobHeight / 2.0, 8.6};
constexpr Knob kIdentKnob = {kIdentBox.x + kIdentBox.width / 2.0, kIdentBox.y + kIdentBox.height / 2.0, 8.2};
constexpr Knob kComOuterKnob = {171.5, 106.0, 20.6};
constexpr Knob kComInnerKnob = {171.5, 106.0, 13.0};
constexpr Knob kComCap = {171.5, 106.5, 7.0};
constexpr Knob kNavOuterKnob = {424.0, 104.0, 23.5};
constexpr Knob kNavInnerKnob = {424.0, 104.0, 14.5};

}  // namespace navcom
