// The records a module hands the host, found from its exported Linkage at
// raw byte offsets, and the fields of each that may change while it runs:
// host work areas, embedded variables but their tokens, a static image's
// `image`, a string's `text`, and the image_flags bits a gauge switches.
#pragma once

#include <cstdint>
#include <vector>

#include "module_memory.h"

namespace test {

struct RawElement {
    const uint8_t* address;
    uint32_t kind;  // 0 static image, 1 needle, 2 string, 3 slider, 4 icon
    size_t size;
};

// The header version at Linkage's gauge header: 0x262 or 0x320.
uint32_t HeaderVersion(const uint8_t* linkage);

// Every element from the root, parents before children, in drawing order.
std::vector<RawElement> ElementsFrom(const uint8_t* linkage);

// Allows the fields of every element that the host fills or the gauge
// switches. flag_bits[i] are the image_flags bits element i may change.
void AllowChangingFields(ModuleMemory& memory, const std::vector<RawElement>& elements,
                         const std::vector<uint32_t>& flag_bits);

// A stand-alone variable the module handed to InitializeVariable or
// LookupVariable: everything but its token is the host's to fill.
void AllowStandaloneVariable(ModuleMemory& memory, const void* record);

constexpr size_t kVariableSize = 0x1c;
constexpr size_t kStringTextOffset = 0xb8;
constexpr size_t kIconImageCountOffset = 0x70;

}  // namespace test
