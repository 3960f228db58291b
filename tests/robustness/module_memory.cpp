/*
 * Keeps a byte copy of each writable section of a loaded module, found by walking the PE headers
 * from its base, beside a mask of the bits that may change. Allow and AllowBits widen the masks,
 * and Changes compares live memory with copy and mask word by word. SnapshotWord and
 * DifferencesFrom read the copies alone, so they still work once the module is unloaded, whereas
 * Changes and Resnapshot need it mapped.
 */
#include "module_memory.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace test {

ModuleMemory::ModuleMemory(HMODULE module) : base_(reinterpret_cast<const uint8_t*>(module)) {
    auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base_);
    auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base_ + dos->e_lfanew);
    const IMAGE_SECTION_HEADER* section = IMAGE_FIRST_SECTION(nt);
    for (int i = 0; i < nt->FileHeader.NumberOfSections; ++i, ++section) {
        if (!(section->Characteristics & IMAGE_SCN_MEM_WRITE)) continue;
        // Uninitialised data has no raw size; initialised data may be padded past its virtual size.
        size_t size = section->Misc.VirtualSize ? section->Misc.VirtualSize : section->SizeOfRawData;
        // Rounding up to a multiple of 4 lets Changes step in whole words: 5 bytes become 8.
        size = (size + 3) & ~size_t(3);
        Section s{section->VirtualAddress, size, {}, std::vector<uint8_t>(size, 0)};
        sections_.push_back(std::move(s));
    }
    // The sections were added with empty snapshots; this fills them, and every reader relies on a
    // full s.size bytes.
    Resnapshot();
}

void ModuleMemory::Resnapshot() {
    for (Section& s : sections_) s.snapshot.assign(base_ + s.offset, base_ + s.offset + s.size);
}

ModuleMemory::Section* ModuleMemory::SectionOf(const void* address, size_t size) {
    return const_cast<Section*>(static_cast<const ModuleMemory*>(this)->SectionOf(address, size));
}

const ModuleMemory::Section* ModuleMemory::SectionOf(const void* address, size_t size) const {
    auto* p = static_cast<const uint8_t*>(address);
    for (const Section& s : sections_)
        if (p >= base_ + s.offset && p + size <= base_ + s.offset + s.size) return &s;
    return nullptr;
}

bool ModuleMemory::Holds(const void* address, size_t size) const { return SectionOf(address, size) != nullptr; }

void ModuleMemory::Allow(const void* address, size_t size) {
    Section* s = SectionOf(address, size);
    // A range that is not wholly inside one section is dropped silently, so a caller that must
    // know asks Holds first.
    if (!s) return;
    size_t at = static_cast<const uint8_t*>(address) - (base_ + s->offset);
    std::memset(s->allowed.data() + at, 0xFF, size);
    s->any_allowed = true;
}

void ModuleMemory::AllowBits(const void* address, uint32_t bits) {
    Section* s = SectionOf(address, 4);
    if (!s) return;
    size_t at = static_cast<const uint8_t*>(address) - (base_ + s->offset);
    // Byte i takes bits 8i to 8i+7, the little-endian order Changes reads back: 0x40000000 sets
    // 0x40 in the fourth byte. ORing keeps earlier allowances.
    for (int i = 0; i < 4; ++i) s->allowed[at + i] |= uint8_t(bits >> (8 * i));
    s->any_allowed = true;
}

std::vector<WordChange> ModuleMemory::Changes() const {
    std::vector<WordChange> changes;
    for (const Section& s : sections_) {
        const uint8_t* now = base_ + s.offset;
        // Most sections may not change at all: one comparison settles them.
        if (!s.any_allowed) {
            if (std::memcmp(now, s.snapshot.data(), s.size) == 0) continue;
        }
        for (size_t i = 0; i < s.size; i += 4) {
            uint32_t before, after, allowed;
            std::memcpy(&before, s.snapshot.data() + i, 4);
            std::memcpy(&after, now + i, 4);
            std::memcpy(&allowed, s.allowed.data() + i, 4);
            // XOR leaves the flipped bits: 0x83 becoming 0x87 gives 0x4, which an allowed mask of
            // 0x4 clears, so nothing is reported.
            if ((before ^ after) & ~allowed) changes.push_back({uint32_t(s.offset + i), before, after});
        }
    }
    return changes;
}

uint32_t ModuleMemory::SnapshotWord(uint32_t offset) const {
    for (const Section& s : sections_)
        if (offset >= s.offset && offset + 4 <= s.offset + s.size) {
            uint32_t word;
            std::memcpy(&word, s.snapshot.data() + (offset - s.offset), 4);
            return word;
        }
    // Reached when no section holds the whole word; the result looks the same as a stored zero.
    return 0;
}

std::vector<uint32_t> ModuleMemory::DifferencesFrom(const ModuleMemory& other) const {
    std::vector<uint32_t> offsets;
    // Sections pair up by index, which matches them only when both sides come from the same
    // module.
    for (size_t i = 0; i < sections_.size() && i < other.sections_.size(); ++i) {
        const Section& a = sections_[i];
        const Section& b = other.sections_[i];
        for (size_t j = 0; j < std::min(a.size, b.size); ++j)
            if (a.snapshot[j] != b.snapshot[j]) offsets.push_back(uint32_t(a.offset + j));
    }
    return offsets;
}

std::string Describe(const WordChange& change) {
    char text[96];
    std::snprintf(text, sizeof text, "word at +0x%x changed from 0x%08x to 0x%08x", unsigned(change.offset),
                  unsigned(change.before), unsigned(change.after));
    return text;
}

}  // namespace test
