/*
 * Checks addresses from a module against the image and its sections before the host reads there.
 * Record does the checking and gives either a pointer or the reason for refusal; Word and Text
 * build on it and reduce a refusal to nullopt.
 */
#include "module_image.h"

#include <cstdio>

namespace host {

// Only the pointer to the bytes is kept, so the buffer must outlive this object.
ModuleImage::ModuleImage(uint32_t base, const uint8_t* bytes, uint32_t size, std::vector<ImageSection> sections)
    : base_(base), bytes_(bytes), size_(size), sections_(std::move(sections)) {}

const ImageSection* ModuleImage::SectionAt(uint32_t offset) const {
    // One unsigned comparison tests both ends: with start 0x1000 and size 0x200, offset 0xFFF
    // wraps to 0xFFFFFFFF and fails, while 0x11FF gives 0x1FF and fits.
    for (const ImageSection& s : sections_)
        if (offset - s.start < s.size) return &s;
    return nullptr;
}

Result<const uint8_t*> ModuleImage::Record(uint32_t address, uint32_t size, Access access) const {
    if (address == 0) return Failure("is null");
    if (!Contains(address)) return Failure("at " + Where(address) + " lies outside the module");
    uint32_t offset = Offset(address);
    // Contains has shown that offset is below size_, so the subtraction cannot wrap, whereas
    // offset + size could.
    if (size > size_ - offset) return Failure("at " + Where(address) + " runs out of the module");
    const ImageSection* section = SectionAt(offset);
    if (!section) return Failure("at " + Where(address) + " lies in the module's headers, not in a section");
    if (size > section->start + section->size - offset)
        return Failure("at " + Where(address) + " runs out of its section (" + section->name + ")");
    if (!section->readable)
        return Failure("at " + Where(address) + " is in a section the host cannot read (" + section->name + ")");
    if (access == Access::kWrite && !section->writable)
        return Failure("at " + Where(address) + " is in a read-only section (" + section->name + ")");
    return bytes_ + offset;
}

std::optional<uint32_t> ModuleImage::Word(uint32_t address) const {
    Result<const uint8_t*> p = Record(address, 4, Access::kRead);
    if (!p) return std::nullopt;
    return WordAt(*p);
}

std::optional<std::string> ModuleImage::Text(uint32_t address, size_t most) const {
    Result<const uint8_t*> record = Record(address, 1, Access::kRead);
    if (!record) return std::nullopt;
    const uint8_t* first = *record;
    const ImageSection* section = SectionAt(Offset(address));
    size_t room = section->start + section->size - Offset(address);
    std::string text;
    for (size_t i = 0; i < most; ++i) {
        // Tested before the byte is read, so the loop stops at the section's end. Text longer than
        // `most` is returned cut, with no sign of it.
        if (i == room) return std::nullopt;
        if (!first[i]) return text;
        text += char(first[i]);
    }
    return text;
}

std::string ModuleImage::Where(uint32_t address) const {
    char text[16];
    if (Contains(address))
        std::snprintf(text, sizeof text, "+0x%X", unsigned(Offset(address)));
    else
        std::snprintf(text, sizeof text, "0x%X", unsigned(address));
    return text;
}

}  // namespace host
