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

// Cursor kinds: 2 towards off and on every left side, 1 towards on and on
// every right side, 5 on buttons and pulls.
constexpr MouseArea Child(Box box, int32_t cursor_kind, MouseFunction function) {
    return {
        .area_kind = kChild,
        .box_x = box.x,
        .box_y = box.y,
        .box_width = box.width,
        .box_height = box.height,
        .cursor_kind = cursor_kind,
        .help_id = 0,
        .event_flags = 0x20000000,
        .key_event = 0,
        .mouse_function = function,
        .function_data = 0,
    };
}

}  // namespace

MouseArea RadioMouseAreas[] = {
    {.area_kind = kParent, .box_x = 0, .box_y = 0, .box_width = 0, .box_height = 0, .cursor_kind = -1},
    Child(kPowerKnobLeftBox, 2, PowerKnobLeft),
    Child(kPowerKnobRightBox, 1, PowerKnobRight),
    Child(kComSwapBox, 5, ComSwapPress),
    Child(kKnob25kBox, 5, Knob25kPull),
    Child(kComOuterLeftBox, 2, ComOuterKnobLeft),
    Child(kComInnerLeftBox, 2, ComInnerKnobLeft),
    Child(kComInnerRightBox, 1, ComInnerKnobRight),
    Child(kComOuterRightBox, 1, ComOuterKnobRight),
    Child(kIdentBox, 5, IdentPull),
    Child(kNavSwapBox, 5, NavSwapPress),
    Child(kNavOuterLeftBox, 2, NavOuterKnobLeft),
    Child(kNavInnerLeftBox, 2, NavInnerKnobLeft),
    Child(kNavInnerRightBox, 1, NavInnerKnobRight),
    Child(kNavOuterRightBox, 1, NavOuterKnobRight),
    Child(kPowerKnobPullBox, 5, PowerKnobPull),
    {.area_kind = kParentEnd, .cursor_kind = -1},
    {.area_kind = kListEnd, .cursor_kind = -1},
};
