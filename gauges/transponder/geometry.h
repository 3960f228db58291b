// Face geometry shared by the gauge's records and the artwork program, so the
// painted knobs, button, lamp and display window lie exactly where the
// elements are drawn and the mouse areas take their clicks.
#pragma once

#include "face_geometry.h"

namespace transponder {

constexpr int kFaceWidth = 443;
constexpr int kFaceHeight = 115;

// Text boxes of the four digits, thousands first; each runs to two pixels
// past the face's right edge.
constexpr Point kDigitPositions[4] = {{168, 19}, {240, 19}, {313, 19}, {388, 19}};
constexpr int kDigitBoxHeight = 30;
constexpr int kTextBoxRight = kFaceWidth + 2;

// The hidden string that turns the code variable into the code the digits show.
constexpr Point kCodeCarrierPosition = {238, 75};
constexpr int kCodeCarrierWidth = kTextBoxRight - kCodeCarrierPosition.x;
constexpr int kCodeCarrierHeight = 30;

// Icon pictures and where they sit on the face.
constexpr Point kIdentGlassPosition = {104, 32};
constexpr int kIdentGlassWidth = 27;
constexpr int kIdentGlassHeight = 15;

constexpr Point kModeKnobPosition = {37, 39};
constexpr int kModeKnobSize = 28;
constexpr int kModePositions = 5;  // OFF, SBY, ON, ALT, TST
constexpr int kAltPosition = 3;

constexpr Point kReplyLampPosition = {110, 78};
constexpr int kReplyLampWidth = 12;
constexpr int kReplyLampHeight = 11;

// Mouse boxes, in face pixels.
constexpr Box kModeKnobRightBox = {50, 35, 21, 37};
constexpr Box kModeKnobLeftBox = {32, 33, 18, 39};
constexpr Box kIdentButtonBox = {102, 30, 29, 17};

// The code knobs under the digits, thousands first: the left half steps the
// digit one way, the right half the other.
struct CodeKnob {
    Box left;
    Box right;
};

constexpr CodeKnob kCodeKnobs[4] = {
    {{154, 40, 18, 30}, {172, 40, 19, 30}},
    {{227, 40, 21, 30}, {247, 40, 19, 30}},
    {{304, 40, 18, 30}, {321, 40, 20, 30}},
    {{377, 40, 19, 30}, {396, 40, 19, 30}},
};

// Drawing geometry, in pixel-edge coordinates ((0, 0) is the top-left corner
// of the top-left pixel).

// Each code knob is centred where its two halves meet, in the lower part of
// their boxes: the digits' text boxes reach down into the boxes' upper rows.
constexpr double CodeKnobCentreX(const CodeKnob& knob) { return (knob.left.x + knob.left.width + knob.right.x) / 2.0; }
constexpr double kCodeKnobCentreY = 58.5;
constexpr double kCodeKnobRadius = 10.0;

constexpr double kModeKnobCentreX = kModeKnobPosition.x + kModeKnobSize / 2.0;
constexpr double kModeKnobCentreY = kModeKnobPosition.y + kModeKnobSize / 2.0;
constexpr double kModeKnobSkirtRadius = 13.5;
// Directions of the five positions, degrees clockwise from straight up.
constexpr double kModeDirections[kModePositions] = {270.0, 315.0, 0.0, 45.0, 90.0};

constexpr double kReplyLampCentreX = kReplyLampPosition.x + kReplyLampWidth / 2.0;
constexpr double kReplyLampCentreY = kReplyLampPosition.y + kReplyLampHeight / 2.0;
constexpr double kReplyLampRadius = 4.8;

// The display window's frame and its glass; two mullions part the glass into
// three panes, clear of the digits.
constexpr Box kDisplayWindow = {152, 7, 278, 40};
constexpr Box kDisplayGlass = {156, 11, 270, 32};
constexpr int kPaneDividers[2] = {210, 356};
constexpr int kPaneDividerWidth = 2;

}  // namespace transponder
