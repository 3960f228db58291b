// The frequency a BCD word shows on the display, and its text.
#pragma once

#include <stdint.h>

// "1d3d2.d1d0" read back as a single-precision real: 0x1850 gives 118.50.
float FrequencyOf(uint32_t word);

// "%5.2f" of the frequency, cut to the 7 characters and terminator that the
// host's text buffer holds.
void WriteFrequencyText(float frequency, char* text);
