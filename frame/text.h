// Texts the second-generation gauges write into the host's string buffers.
// The host's buffer holds 7 characters and the terminator: a longer text
// (only nibbles above 9 make one) is cut, never written past the buffer.
#pragma once

#include <cstdint>

constexpr int kLongestText = 7;

// Prints the four nibbles of the word's low 16 bits, most significant first,
// through wsprintfA with a format that takes four integers, and reads the
// text back as a real with atof. A nibble above 9 prints as two digits.
double JoinNibbles(const char* format, uint32_t word);

// Formats one real with a printf format and writes it into the host's buffer.
void WriteRealText(char* text, const char* format, double value);
