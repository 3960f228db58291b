// XPDR_ORNAK's mouse controls: the two halves of the mode knob, the IDENT
// button, and the two halves of each code knob, which only send key events.
#include "geometry.h"
#include "transponder.h"

using namespace transponder;

constexpr int32_t kCursorRightHalf = 1;
constexpr int32_t kCursorLeftHalf = 2;
constexpr int32_t kCursorButton = 5;

// A step onto SBY, ON or ALT clicks; a step onto OFF or TST, or a click
// against an end stop, is silent.
int32_t __stdcall ModeKnobRight(MousePoint*, uint32_t) {
    ModeKnob = ModeKnob + 1;
    if (ModeKnob > kModeTest) ModeKnob = kModeTest;
    if (ModeKnob < kModeTest) ClickSound();
    return 0;
}

int32_t __stdcall ModeKnobLeft(MousePoint*, uint32_t) {
    ModeKnob = ModeKnob - 1;
    if (ModeKnob < kModeOff) ModeKnob = kModeOff;
    if (ModeKnob > kModeOff) ClickSound();
    return 0;
}

// Clicks whether or not the press changed anything.
int32_t __stdcall IdentButton(MousePoint*, uint32_t) {
    IdentPress();
    ClickSound();
    return 0;
}

// The host changes the code; the gauge shows what the code variable reports.
template <uint32_t KeyEvent>
int32_t __stdcall CodeKnobSend(MousePoint*, uint32_t) {
    SendKeyEvent(KeyEvent, 0);
    return 0;
}

constinit MouseArea TransponderMouseAreas[] = {
    {.area_kind = kParent, .box_x = 0, .box_y = 0, .box_width = 0, .box_height = 0, .cursor_kind = -1, .help_id = 0},
    LeftClickArea(kModeKnobRightBox, kCursorRightHalf, ModeKnobRight),
    LeftClickArea(kModeKnobLeftBox, kCursorLeftHalf, ModeKnobLeft),
    LeftClickArea(kIdentButtonBox, kCursorButton, IdentButton),
    LeftClickArea(kCodeKnobs[0].left, kCursorLeftHalf, CodeKnobSend<0x10397>),
    LeftClickArea(kCodeKnobs[0].right, kCursorRightHalf, CodeKnobSend<0x10073>),
    LeftClickArea(kCodeKnobs[1].left, kCursorLeftHalf, CodeKnobSend<0x10398>),
    LeftClickArea(kCodeKnobs[1].right, kCursorRightHalf, CodeKnobSend<0x10074>),
    LeftClickArea(kCodeKnobs[2].left, kCursorLeftHalf, CodeKnobSend<0x10399>),
    LeftClickArea(kCodeKnobs[2].right, kCursorRightHalf, CodeKnobSend<0x10075>),
    LeftClickArea(kCodeKnobs[3].left, kCursorLeftHalf, CodeKnobSend<0x1039A>),
    LeftClickArea(kCodeKnobs[3].right, kCursorRightHalf, CodeKnobSend<0x10076>),
    {.area_kind = kParentEnd, .cursor_kind = -1},
    {.area_kind = kListEnd, .cursor_kind = -1},
};
