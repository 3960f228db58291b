// The radio's fifteen mouse functions and the areas that call them. Each
// function changes its cells first, then sends its key events (value 0), then
// clicks. The gauge never tunes: the host acts on the events it sends.
#include "geometry.h"
#include "radio.h"

using namespace navcom;

namespace {

constexpr uint32_t kComOuterDown = 0x10064;
constexpr uint32_t kComOuterUp = 0x10065;
constexpr uint32_t kComInnerDown = 0x10066;
constexpr uint32_t kComInnerUp = 0x10067;
constexpr uint32_t kNavOuterDown = 0x10068;
constexpr uint32_t kNavOuterUp = 0x10069;
constexpr uint32_t kNavInnerDown = 0x1006A;
constexpr uint32_t kNavInnerUp = 0x1006B;
constexpr uint32_t kIdentEvent = 0x10132;
constexpr uint32_t kComSwapEvent = 0x10344;
constexpr uint32_t kNavSwapEvent = 0x10390;
constexpr uint32_t kTestOnEvent = 0x103D1;
constexpr uint32_t kTestOffEvent = 0x103D2;

void Send(uint32_t event) { SendKeyEvent(event, 0); }

// Tuning knobs: silent, and dead while the radio does not work.
void KnobSend(uint32_t event) {
    if (RadioPowered == 1) Send(event);
}

// With the 25K knob in, one click of the inner COM knob makes two steps.
void ComInnerKnob(uint32_t event) {
    if (RadioPowered != 1) return;
    Send(event);
    if (Pull25k == 0) Send(event);
}

// Swap buttons click even when the radio is off; only a working radio swaps.
void SwapPress(uint32_t event) {
    if (RadioPowered == 1) Send(event);
    ClickSound();
}

// The power knob is a two-position switch: its current side does nothing.
int32_t __stdcall PowerKnobLeft(MousePoint*, uint32_t) {
    if (PowerSwitch != 1) return 0;
    PowerSwitch = 0;
    ClickSound();
    return 0;
}

int32_t __stdcall PowerKnobRight(MousePoint*, uint32_t) {
    if (PowerSwitch != 0) return 0;
    PowerSwitch = 1;
    ClickSound();
    return 0;
}

// Test starts only on a working radio; every other pull or push ends it.
int32_t __stdcall PowerKnobPull(MousePoint*, uint32_t) {
    TestPulled = TestPulled == 0 ? 1 : 0;
    Send(RadioPowered == 1 && TestPulled == 1 ? kTestOnEvent : kTestOffEvent);
    return 0;
}

// The 25K pull is the gauge's own: it flips and clicks, powered or not.
int32_t __stdcall Knob25kPull(MousePoint*, uint32_t) {
    Pull25k = Pull25k == 0 ? 1 : 0;
    ClickSound();
    return 0;
}

// The ident knob keeps no state here; its picture follows variable 877.
int32_t __stdcall IdentPull(MousePoint*, uint32_t) {
    if (RadioPowered == 1) Send(kIdentEvent);
    ClickSound();
    return 0;
}

int32_t __stdcall ComSwapPress(MousePoint*, uint32_t) {
    SwapPress(kComSwapEvent);
    return 0;
}

int32_t __stdcall NavSwapPress(MousePoint*, uint32_t) {
    SwapPress(kNavSwapEvent);
    return 0;
}

int32_t __stdcall ComInnerKnobLeft(MousePoint*, uint32_t) {
    ComInnerKnob(kComInnerDown);
    return 0;
}

int32_t __stdcall ComInnerKnobRight(MousePoint*, uint32_t) {
    ComInnerKnob(kComInnerUp);
    return 0;
}

int32_t __stdcall ComOuterKnobLeft(MousePoint*, uint32_t) {
    KnobSend(kComOuterDown);
    return 0;
}

int32_t __stdcall ComOuterKnobRight(MousePoint*, uint32_t) {
    KnobSend(kComOuterUp);
    return 0;
}

int32_t __stdcall NavOuterKnobLeft(MousePoint*, uint32_t) {
    KnobSend(kNavOuterDown);
    return 0;
}

int32_t __stdcall NavOuterKnobRight(MousePoint*, uint32_t) {
    KnobSend(kNavOuterUp);
    return 0;
}

int32_t __stdcall NavInnerKnobLeft(MousePoint*, uint32_t) {
    KnobSend(kNavInnerDown);
    return 0;
}

int32_t __stdcall NavInnerKnobRight(MousePoint*, uint32_t) {
    KnobSend(kNavInnerUp);
    return 0;
}

}  // namespace

// Cursor kinds: 2 towards off and on every left side, 1 towards on and on
// every right side, 5 on buttons and pulls.
constinit MouseArea RadioMouseAreas[] = {
    {.area_kind = kParent, .box_x = 0, .box_y = 0, .box_width = 0, .box_height = 0, .cursor_kind = -1},
    LeftClickArea(kPowerKnobLeftBox, 2, PowerKnobLeft),
    LeftClickArea(kPowerKnobRightBox, 1, PowerKnobRight),
    LeftClickArea(kComSwapBox, 5, ComSwapPress),
    LeftClickArea(kKnob25kBox, 5, Knob25kPull),
    LeftClickArea(kComOuterLeftBox, 2, ComOuterKnobLeft),
    LeftClickArea(kComInnerLeftBox, 2, ComInnerKnobLeft),
    LeftClickArea(kComInnerRightBox, 1, ComInnerKnobRight),
    LeftClickArea(kComOuterRightBox, 1, ComOuterKnobRight),
    LeftClickArea(kIdentBox, 5, IdentPull),
    LeftClickArea(kNavSwapBox, 5, NavSwapPress),
    LeftClickArea(kNavOuterLeftBox, 2, NavOuterKnobLeft),
    LeftClickArea(kNavInnerLeftBox, 2, NavInnerKnobLeft),
    LeftClickArea(kNavInnerRightBox, 1, NavInnerKnobRight),
    LeftClickArea(kNavOuterRightBox, 1, NavOuterKnobRight),
    LeftClickArea(kPowerKnobPullBox, 5, PowerKnobPull),
    {.area_kind = kParentEnd, .cursor_kind = -1},
    {.area_kind = kListEnd, .cursor_kind = -1},
};
