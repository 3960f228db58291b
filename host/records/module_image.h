// A module's image as the host sees it, and the one way the host reads a
// record in it: every record must lie whole inside one section whose access
// allows what the host does with it. Pure: no system calls, so the same code
// reads a loaded module, a module file mapped into a buffer, and fuzz input.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "result.h"

namespace host {

// A run of the image with one access, named by the section it belongs to.
struct ImageSection {
    std::string name;
    uint32_t start = 0;  // offset in the image
    uint32_t size = 0;
    bool readable = false;
    bool writable = false;
};

enum class Access { kRead, kWrite };  // kWrite: read and written by the host

class ModuleImage {
public:
    ModuleImage() = default;
    // `base`: the address the module's pointers are relative to; `bytes`: the
    // image, `size` bytes from that address on.
    ModuleImage(uint32_t base, const uint8_t* bytes, uint32_t size, std::vector<ImageSection> sections);

    uint32_t base() const { return base_; }
    uint32_t size() const { return size_; }
    const std::vector<ImageSection>& sections() const { return sections_; }
    bool Contains(uint32_t address) const { return address - base_ < size_; }
    uint32_t Offset(uint32_t address) const { return address - base_; }

    // The record of `size` bytes at `address`, whole inside one section with
    // `access`, or where it lies instead ("at +0x1A2B runs out of ...").
    Result<const uint8_t*> Record(uint32_t address, uint32_t size, Access access) const;
    // A word of a readable section.
    std::optional<uint32_t> Word(uint32_t address) const;
    // A NUL-terminated text of a readable section, at most `most` characters;
    // nullopt if it runs out of its section first.
    std::optional<std::string> Text(uint32_t address, size_t most) const;
    // The section holding address, nullptr if none does.
    const ImageSection* SectionOf(uint32_t address) const { return SectionAt(Offset(address)); }
    // "+0x1A2B" inside the image, the address itself outside it.
    std::string Where(uint32_t address) const;

private:
    const ImageSection* SectionAt(uint32_t offset) const;

    uint32_t base_ = 0;
    const uint8_t* bytes_ = nullptr;
    uint32_t size_ = 0;
    std::vector<ImageSection> sections_;
};

// The little-endian word at p.
inline uint32_t WordAt(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

}  // namespace host
