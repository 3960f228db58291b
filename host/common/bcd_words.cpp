/*
 * Packs and unpacks decimal digits by shifting nibbles. Digit and WithDigit handle one nibble
 * each, and the code and frequency functions build on them; no state is kept.
 */
#include "bcd_words.h"

namespace host::bcd {

int Digit(uint32_t word, int place) { return int(word >> (4 * place) & 0xF); }

uint32_t WithDigit(uint32_t word, int place, int digit) {
    int shift = 4 * place;
    // WithDigit(0x7700, 1, 5) shifts by 4, clears 0x00F0 and gives 0x7750.
    return (word & ~(0xFu << shift)) | uint32_t(digit & 0xF) << shift;
}

uint32_t CodeWord(int code) {
    uint32_t word = 0;
    // Fills from the ones up and drops what lies beyond four digits: 12345 gives 0x2345.
    for (int place = 0; place < 4; ++place, code /= 10) word = WithDigit(word, place, code % 10);
    return word;
}

bool IsCode(int code) {
    // Negative numbers must go first, as their remainders would pass the test for digits above 7.
    if (code < 0 || code > 7777) return false;
    for (int place = 0; place < 4; ++place, code /= 10)
        if (code % 10 > 7) return false;
    return true;
}

namespace {

// The digits from `high` down to the ones, each nibble as a number.
std::string Digits(uint32_t word, int high, int low) {
    std::string text;
    for (int place = high; place >= low; --place) text += std::to_string(Digit(word, place));
    return text;
}

}  // namespace

std::string CodeText(uint32_t word) { return Digits(word, 3, 0); }

int FrequencyKhz(uint32_t word) {
    return 100000 + Digit(word, 3) * 10000 + Digit(word, 2) * 1000 + Digit(word, 1) * 100 + Digit(word, 0) * 10;
}

// 118525 / 10 is 11852, and % 10000 drops the leading 1: 0x1852.
uint32_t FrequencyWord(int khz) { return CodeWord(khz / 10 % 10000); }

std::string FrequencyText(uint32_t word) { return "1" + Digits(word, 3, 2) + "." + Digits(word, 1, 0); }

uint32_t WithLowWord(uint32_t word, uint32_t digits) { return (word & 0xFFFF0000u) | (digits & 0xFFFFu); }

// Rounds up to a multiple of the step: (118020 + 24) / 25 is 4721, times 25 is 118025.
int ChannelKhz(int khz, int step_khz) { return (khz + step_khz - 1) / step_khz * step_khz; }

}  // namespace host::bcd
