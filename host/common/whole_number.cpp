#include "whole_number.h"

#include <cerrno>
#include <cstdlib>

namespace host {

WholeFault ParseWhole(const std::string& text, long low, long high, long* value, int base) {
    if (text.empty()) return WholeFault::kNotANumber;
    char* end = nullptr;
    errno = 0;
    long v = std::strtol(text.c_str(), &end, base);
    if (end == text.c_str() || *end) return WholeFault::kNotANumber;
    if (errno == ERANGE || v < low || v > high) return WholeFault::kOutOfRange;
    *value = v;
    return WholeFault::kNone;
}

bool ParseBoundedWhole(const std::string& text, const std::string& what, long low, long high, const char* unit,
                       long* value, std::string* why) {
    switch (ParseWhole(text, low, high, value)) {
    case WholeFault::kNone: return true;
    case WholeFault::kNotANumber: *why = what + " '" + text + "' is not a whole number" + unit; return false;
    case WholeFault::kOutOfRange:
        *why = what + " " + text + " is outside " + std::to_string(low) + ".." + std::to_string(high);
        return false;
    }
    return false;
}

}  // namespace host
