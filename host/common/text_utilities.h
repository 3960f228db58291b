// Small texts every part of the host writes the same way.
#pragma once

#include <cstdint>
#include <string>

namespace host {

// "0x1F"; with digits, zero-padded to that many: "0x0000001F".
std::string Hex(uint32_t value, int digits = 0);

// The text with every control character written as \xNN (C0, DEL, and C1
// as UTF-8 writes it), so that text from a file or a module cannot move the
// cursor, change colours or clear a terminal it is printed to.
std::string Printable(const std::string& text);

// The text without the blanks (spaces, tabs, a carriage return) it starts
// and ends with.
std::string Trim(const std::string& text);

}  // namespace host
