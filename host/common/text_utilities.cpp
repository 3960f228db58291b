/*
 * Turns values and raw text into short forms fit for display, each returned as a new string with
 * the input left alone.
 */
#include "text_utilities.h"

#include <cstdio>

namespace host {

std::string Hex(uint32_t value, int digits) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%0*X", digits, unsigned(value));
    return text;
}

std::string Printable(const std::string& text) {
    std::string printable;
    for (size_t i = 0; i < text.size(); ++i) {
        auto byte = static_cast<unsigned char>(text[i]);
        auto next = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0;
        // UTF-8 writes U+0080 to U+009F as 0xC2 and one byte more, so C2 9B becomes \x9B; other
        // bytes from 0x80 up pass through unchanged.
        bool c1 = byte == 0xC2 && next >= 0x80 && next <= 0x9F;
        if (byte >= 0x20 && byte != 0x7F && !c1) {
            printable += char(byte);
            continue;
        }
        unsigned control = c1 ? next : byte;
        char escaped[8];
        std::snprintf(escaped, sizeof escaped, "\\x%02X", control);
        printable += escaped;
        // c1 adds 1 when true, skipping the second byte already written.
        i += c1;
    }
    return printable;
}

std::string Trim(const std::string& text) {
    size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) return {};
    size_t last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

}  // namespace host
