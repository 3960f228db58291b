// Formats with the system's msvcrt: the C headers come first, before any C++
// header could switch stdio to MinGW's own implementation, which a module
// does not link (see the compile definition in frame/CMakeLists.txt).
#include <stdio.h>
#include <stdlib.h>
#include <windows.h>

#include "text.h"

double JoinNibbles(const char* format, uint32_t word) {
    char joined[16];  // at most two digits per nibble, plus the format's own characters
    wsprintfA(joined, format, int((word >> 12) & 0xF), int((word >> 8) & 0xF), int((word >> 4) & 0xF), int(word & 0xF));
    return atof(joined);
}

void WriteRealText(char* text, const char* format, double value) {
    char formatted[64];
    _snprintf(formatted, sizeof formatted - 1, format, value);
    formatted[sizeof formatted - 1] = '\0';
    int length = 0;
    for (; length < kLongestText && formatted[length]; ++length) text[length] = formatted[length];
    text[length] = '\0';
}
