// Small texts every part of the host writes the same way.
#pragma once

#include <cstdint>
#include <string>

namespace host {

// "0x1F"; with digits, zero-padded to that many: "0x0000001F".
std::string Hex(uint32_t value, int digits = 0);

}  // namespace host
