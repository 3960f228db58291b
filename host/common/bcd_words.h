// The BCD words the radios' and the transponder's variables carry: four
// digits in the low 16 bits, one a nibble. A transponder code is its four
// octal digits (0x7700 is 7700); a frequency is its four digits after the
// leading 1, to two decimals (0x1850 is 118.50 MHz). Frequencies are whole kHz here.
#pragma once

#include <cstdint>
#include <string>

namespace host::bcd {

// The digit at `place` (0 the ones, 3 the thousands), and the word with it
// replaced; nibbles above 9 are read and kept as they are.
int Digit(uint32_t word, int place);
uint32_t WithDigit(uint32_t word, int place, int digit);

// 7700 as 0x7700: a number 0 to 9999 written digit for digit.
uint32_t CodeWord(int code);
// Four digits 0 to 7.
bool IsCode(int code);
// "7700" for 0x7700: each nibble as a number, so a nibble above 9 shows too.
std::string CodeText(uint32_t word);

// 0x1850 is 118500 kHz: 100000 plus the digits as MHz, tenths and hundredths.
int FrequencyKhz(uint32_t word);
// 118500 kHz as 0x1850, for 100000 to 199999; a third decimal is dropped,
// as the radio carries 118.525 as 118.52.
uint32_t FrequencyWord(int khz);
// "118.50" for 0x1850: the leading 1, then each nibble as a number.
std::string FrequencyText(uint32_t word);

// The low 16 bits of `word` replaced by `digits`, the rest kept.
uint32_t WithLowWord(uint32_t word, uint32_t digits);

// The channel, in kHz, that a frequency carried in two decimals stands for
// on a band of `step_khz` channels: the first at or above it (118.02 stands
// for 118.025 on a 25 kHz band). step_khz divides 1000.
int ChannelKhz(int khz, int step_khz);

}  // namespace host::bcd
