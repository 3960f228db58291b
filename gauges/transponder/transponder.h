// XPDR_ORNAK: a transponder with a five-position mode knob, an IDENT button
// with a timed ident period, a reply lamp and four code knobs under a
// four-digit display. What its three parts (state, display, controls) share.
#pragma once

#include "second_generation.h"

// State cells: one set per module, shared by every placement of the gauge.
extern int32_t ModeKnob;  // 0 OFF, 1 SBY, 2 ON, 3 ALT, 4 TST
extern int32_t PowerState;
extern int32_t IdentActive;
extern int32_t IdentTimerArmed;
extern int32_t IdentDeadline;
extern int32_t ReplyLamp;
extern int32_t TransponderCode;

constexpr int32_t kModeOff = 0;
constexpr int32_t kModeStandby = 1;
constexpr int32_t kModeTest = 4;

extern GaugeHeader800 TransponderHeader;
extern ElementHeader* TransponderRootList[];
extern MouseArea TransponderMouseAreas[];

// The IDENT button's press: starts or restarts the ident period.
void IdentPress();

// ON, ALT or TST: the positions in which the transponder replies.
inline bool TransponderOn() { return ModeKnob > kModeStandby; }
