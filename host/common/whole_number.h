// Whole numbers read from text, with messages that say which of the two
// things is wrong: not a whole number, or one outside its range.
#pragma once

#include <string>

namespace host {

enum class WholeFault { kNone, kNotANumber, kOutOfRange };

// The whole text as a number in `base` (0: decimal, or hexadecimal as 0x...)
// within low..high; *value is set only when it is.
WholeFault ParseWhole(const std::string& text, long low, long high, long* value, int base = 10);

// As ParseWhole in decimal; false and *why as "x 'abc' is not a whole number
// of pixels" (`unit` is " of pixels") or "x 99999 is outside -8192..8192".
bool ParseBoundedWhole(const std::string& text, const std::string& what, long low, long high, const char* unit,
                       long* value, std::string* why);

}  // namespace host
