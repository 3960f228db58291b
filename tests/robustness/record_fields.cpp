/*
 * Walks the tree of element records behind a module's exported linkage by raw offsets and tells a
 * ModuleMemory watch which bytes in them may move. ElementsFrom flattens the tree into a list, and
 * AllowChangingFields then goes through that list. The two are tied by position: flag_bits[i]
 * belongs to the i-th element in the order of the walk, so changing that order shifts the bits
 * onto other elements.
 */
#include "record_fields.h"

#include <algorithm>
#include <set>

#include "raw_record.h"

namespace test {

namespace {

constexpr uint32_t kVersion610 = 0x262;
// No gauge comes near these; a longer chain or list is a broken record.
constexpr size_t kMostElements = 64;
constexpr uint32_t kMostTableRows = 64;

// The version matters only to kind 0, whose tail from 0x3c is 0x14 bytes long in a 0x262 header
// and 0x24 otherwise. A kind not listed counts as 0x3c bytes, the offset where the fields
// particular to a kind begin.
size_t ElementSize(uint32_t kind, uint32_t version) {
    switch (kind) {
    case 0: return version == kVersion610 ? 0x50 : 0x60;
    case 1: return 0xe0;
    case 2: return 0x144;
    case 3: return 0xa8;
    case 4: return 0x8c;
    default: return 0x3c;
    }
}

// Depth first: an element is appended before its children, which gives parents before children.
// The seen set ends a loop of pointers and keeps a shared element from being listed twice.
void Collect(const uint8_t* element, uint32_t version, std::set<const uint8_t*>& seen, std::vector<RawElement>& out) {
    if (!element || out.size() >= kMostElements || !seen.insert(element).second) return;
    Raw raw(element);
    out.push_back({element, raw.u32(0x00), ElementSize(raw.u32(0x00), version)});
    const uint8_t* children = raw.ptr(0x28);
    if (!children) return;
    // The child list has no count; a zero word ends it.
    for (size_t i = 0; Raw(children).u32(4 * i) && out.size() < kMostElements; ++i)
        Collect(Raw(children).ptr(4 * i), version, seen, out);
}

// A HostVariable embedded at offset: all of it but the token.
void AllowVariable(ModuleMemory& memory, const uint8_t* element, size_t offset) {
    memory.Allow(element + offset + 4, kVariableSize - 4);
}

}  // namespace

uint32_t HeaderVersion(const uint8_t* linkage) { return Raw(linkage).at(0x18).u32(0x00); }

std::vector<RawElement> ElementsFrom(const uint8_t* linkage) {
    Raw header = Raw(linkage).at(0x18);
    std::vector<RawElement> out;
    std::set<const uint8_t*> seen;
    Collect(header.at(0x08).ptr(0), header.u32(0x00), seen, out);
    return out;
}

void AllowChangingFields(ModuleMemory& memory, const std::vector<RawElement>& elements,
                         const std::vector<uint32_t>& flag_bits) {
    for (size_t i = 0; i < elements.size(); ++i) {
        const uint8_t* e = elements[i].address;
        memory.Allow(e + 0x10, 8);
        // An element beyond the end of flag_bits gets no allowance, so its whole flag word stays
        // watched.
        if (i < flag_bits.size()) memory.AllowBits(e + 0x30, flag_bits[i]);
        switch (elements[i].kind) {
        case 0:  // `image`, then the host's work area to the end
            memory.Allow(e + 0x3c, elements[i].size - 0x3c);
            break;
        case 1: {
            AllowVariable(memory, e, 0x3c);
            memory.Allow(e + 0x7c, 100);
            Raw needle(e);
            const uint8_t* rows = needle.ptr(0x70);
            // The count comes from the record itself, so it is capped before it steers the loop.
            // Only the last 8 bytes of each 0x18-byte row are opened: for row 2 that is 0x40 to
            // 0x47 from the table's start.
            uint32_t count = std::min(needle.u32(0x74), kMostTableRows);
            for (uint32_t row = 0; rows && row < count; ++row) memory.Allow(rows + 0x18 * row + 0x10, 8);
            break;
        }
        case 2:
            for (size_t source : {0x3c, 0x58, 0x74}) AllowVariable(memory, e, source);
            // These 40 bytes end at 0xb8, where the text pointer starts. The words from 0xbc to
            // 0xdb stay watched, and so does everything from 0xf8 on, where the last range ends.
            memory.Allow(e + 0x90, 40);
            memory.Allow(e + kStringTextOffset, 4);
            memory.Allow(e + 0xdc, 28);
            break;
        case 3:
            AllowVariable(memory, e, 0x3c);
            AllowVariable(memory, e, 0x68);
            memory.Allow(e + 0x90, 24);
            break;
        case 4:
            AllowVariable(memory, e, 0x3c);
            memory.Allow(e + 0x74, 16);
            break;
        }
    }
}

void AllowStandaloneVariable(ModuleMemory& memory, const void* record) {
    memory.Allow(static_cast<const uint8_t*>(record) + 4, kVariableSize - 4);
}

}  // namespace test
