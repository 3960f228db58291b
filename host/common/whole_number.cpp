/*
 * Reads a whole number with strtol and checks its form before its range, so each failure gets its
 * own message.
 */
#include "whole_number.h"

#include <cerrno>
#include <cstdlib>

namespace host {

Result<long> ParseWhole(const std::string& text, const WholeNumber& number) {
    char* end = nullptr;
    // strtol sets errno on overflow but does not clear it, and the clamped value it returns could
    // equal high.
    errno = 0;
    long v = text.empty() ? 0 : std::strtol(text.c_str(), &end, number.base);
    if (text.empty() || end == text.c_str() || *end)
        return Failure(number.what + " '" + text + "' is not " + number.kind);
    if (errno == ERANGE || v < number.low || v > number.high) {
        std::string range =
            !number.range.empty() ? number.range : std::to_string(number.low) + ".." + std::to_string(number.high);
        return Failure(number.what + " " + text + " is outside " + range);
    }
    return v;
}

}  // namespace host
