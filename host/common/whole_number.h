// Whole numbers read from text, with messages that say which of the two
// things is wrong: not a whole number, or one outside its range.
#pragma once

#include <string>

#include "result.h"

namespace host {

// A whole number a tool reads, as its messages name it.
struct WholeNumber {
    std::string what;  // "frame count", "x"
    long low = 0, high = 0;
    // What the text must be, after "is not": "a whole number of pixels".
    std::string kind = "a whole number";
    // The range as messages write it; "" for LOW..HIGH in decimal.
    std::string range;
    int base = 10;  // 0: decimal, or hexadecimal as 0x...
};

// The whole text as such a number within low..high, or an Error: "x 'abc'
// is not a whole number of pixels", "x 99999 is outside -8192..8192".
Result<long> ParseWhole(const std::string& text, const WholeNumber& number);

}  // namespace host
