// Formats with the system's msvcrt. The C headers come first, before any C++
// header can switch stdio over to MinGW's own implementation, which the
// module does not link.
#include <stdio.h>
#include <stdlib.h>
#include <windows.h>

#include "frequency_text.h"

namespace {

constexpr int kLongestText = 7;

}  // namespace

float FrequencyOf(uint32_t word) {
    char digits[16];  // nibbles above 9 give two digits each: at most 10 characters
    wsprintfA(digits, "1%d%d.%d%d", (word >> 12) & 0xF, (word >> 8) & 0xF, (word >> 4) & 0xF, word & 0xF);
    return float(atof(digits));
}

void WriteFrequencyText(float frequency, char* text) {
    // At most 11515.15 from four nibbles: 8 characters, one more than the host
    // holds, so the last is cut rather than written past the buffer.
    char formatted[16];
    sprintf(formatted, "%5.2f", double(frequency));
    int i = 0;
    for (; i < kLongestText && formatted[i]; ++i) text[i] = formatted[i];
    text[i] = '\0';
}
