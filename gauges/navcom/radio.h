// NAVCOM1_ORNAK: a combined COM1 transceiver and NAV1 receiver. The radio's
// state is four cells shared by the gauge callback (power rule), the mouse
// functions (controls) and the element callbacks (display).
#pragma once

#include "second_generation.h"

// 0 or 1 each; zero at load and once more at the first service 10.
extern int32_t RadioPowered;  // the radio works: supply 773 truncates to 1 and the switch is on
extern int32_t PowerSwitch;   // power knob: 0 off, 1 on
extern int32_t TestPulled;    // power knob pulled out for test
extern int32_t Pull25k;       // inner COM knob pulled out for 25 kHz steps

// Stand-alone variables, looked up at every service 6.
extern HostVariable SupplyVariable;  // 773
extern HostVariable IdentVariable;   // 877

extern GaugeHeader800 RadioHeader;
extern ElementHeader* RadioRootList[];
extern MouseArea RadioMouseAreas[];

void __stdcall RadioCallback(void* first, int32_t service, void* third);

double __stdcall FrequencyTextUpdate(StringElement* element);
double __stdcall SwapButtonUpdate(IconElement* element);
double __stdcall PowerKnobUpdate(IconElement* element);
double __stdcall Knob25kUpdate(IconElement* element);
double __stdcall IdentKnobUpdate(IconElement* element);
