#include "text_utilities.h"

#include <cstdio>

namespace host {

std::string Hex(uint32_t value, int digits) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%0*X", digits, unsigned(value));
    return text;
}

}  // namespace host
