#include "pe_image.h"

#include <algorithm>
#include <cstring>

#include "record_limits.h"

namespace host {

namespace {

constexpr uint16_t kDosMagic = 0x5A4D;     // "MZ"
constexpr uint32_t kPeSignature = 0x4550;  // "PE\0\0"
constexpr uint16_t kMachineI386 = 0x14C;
constexpr uint16_t kOptionalMagic32 = 0x10B;
constexpr uint16_t kDllFlag = 0x2000;
constexpr uint32_t kSectionReadable = 0x40000000;
constexpr uint32_t kSectionWritable = 0x80000000;
constexpr uint32_t kExportDirectorySize = 40;

uint16_t HalfAt(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }

uint32_t RoundUp(uint32_t value, uint32_t alignment) {
    uint64_t rounded = (uint64_t(value) + alignment - 1) / alignment * alignment;
    return uint32_t(std::min<uint64_t>(rounded, UINT32_MAX));
}

}  // namespace

bool ReadPeHeaders(const uint8_t* bytes, size_t size, PeHeaders* headers, std::string* why) {
    auto fail = [&](const std::string& what) {
        *why = what;
        return false;
    };
    if (size < 0x40 || HalfAt(bytes) != kDosMagic) return fail("not a Windows executable (no MZ header)");
    uint32_t pe = WordAt(bytes + 0x3C);
    // Signature, file header and the optional header up to its data directories.
    if (pe > size || size - pe < 24 + 96 + 16 || WordAt(bytes + pe) != kPeSignature)
        return fail("not a Windows executable (no PE header)");
    const uint8_t* file_header = bytes + pe + 4;
    if (HalfAt(file_header) != kMachineI386) return fail("not a 32-bit x86 module");
    uint32_t section_count = HalfAt(file_header + 2);
    uint32_t optional_size = HalfAt(file_header + 16);
    if (!(HalfAt(file_header + 18) & kDllFlag)) return fail("not a DLL");
    const uint8_t* optional = file_header + 20;
    if (optional_size < 96 + 8 || HalfAt(optional) != kOptionalMagic32) return fail("not a 32-bit x86 module");
    if (section_count > kMostSections)
        return fail("its section table lists " + std::to_string(section_count) + " sections, more than " +
                    std::to_string(kMostSections));
    uint64_t table = uint64_t(pe) + 24 + optional_size;
    if (table + uint64_t(section_count) * 40 > size) return fail("its section table runs out of the file");

    headers->image_base = WordAt(optional + 28);
    uint32_t section_alignment = WordAt(optional + 32);
    headers->image_size = WordAt(optional + 56);
    headers->headers_size = WordAt(optional + 60);
    uint32_t directory_count = WordAt(optional + 92);
    if (section_alignment == 0 || (section_alignment & (section_alignment - 1)))
        return fail("its section alignment is not a power of two");
    if (headers->image_size == 0 || headers->image_size > kLargestImage)
        return fail("its image size " + std::to_string(headers->image_size) + " is outside 1 to " +
                    std::to_string(kLargestImage) + " bytes");
    if (headers->headers_size > headers->image_size) return fail("its headers are larger than its image");
    headers->export_start = headers->export_size = 0;
    if (directory_count >= 1 && optional_size >= 96 + 8) {
        headers->export_start = WordAt(optional + 96);
        headers->export_size = WordAt(optional + 100);
    }

    headers->sections.clear();
    for (uint32_t i = 0; i < section_count; ++i) {
        const uint8_t* s = bytes + table + i * 40;
        PeSection section;
        section.name.assign(reinterpret_cast<const char*>(s), strnlen(reinterpret_cast<const char*>(s), 8));
        uint32_t virtual_size = WordAt(s + 8);
        section.start = WordAt(s + 12);
        section.file_size = WordAt(s + 16);
        section.file_offset = WordAt(s + 20);
        uint32_t characteristics = WordAt(s + 36);
        section.size = RoundUp(virtual_size ? virtual_size : section.file_size, section_alignment);
        section.readable = characteristics & kSectionReadable;
        section.writable = characteristics & kSectionWritable;
        if (section.start < headers->headers_size || section.start > headers->image_size ||
            section.size > headers->image_size - section.start)
            return fail("section " + std::to_string(i + 1) + " (" + section.name + ") lies outside the image");
        for (const PeSection& other : headers->sections)
            if (section.start < other.start + other.size && other.start < section.start + section.size)
                return fail("sections " + other.name + " and " + section.name + " overlap");
        headers->sections.push_back(section);
    }
    return true;
}

std::unique_ptr<MappedModule> MapModuleFile(const uint8_t* file, size_t size, std::string* why) {
    auto mapped = std::make_unique<MappedModule>();
    PeHeaders& headers = mapped->headers;
    if (!ReadPeHeaders(file, size, &headers, why)) return nullptr;
    mapped->memory.assign(headers.image_size, 0);
    std::memcpy(mapped->memory.data(), file, std::min<size_t>(size, headers.headers_size));
    std::vector<ImageSection> sections;
    for (const PeSection& s : headers.sections) {
        // As the loader does: what the file holds, then zeros to the section's size.
        if (s.file_offset < size) {
            size_t count = std::min<size_t>({s.file_size, size - s.file_offset, s.size});
            std::memcpy(mapped->memory.data() + s.start, file + s.file_offset, count);
        }
        sections.push_back({s.name, s.start, s.size, s.readable, s.writable});
    }
    mapped->image = ModuleImage(headers.image_base, mapped->memory.data(), headers.image_size, std::move(sections));
    return mapped;
}

std::optional<uint32_t> FindExport(const ModuleImage& image, const PeHeaders& headers, const std::string& name,
                                   std::string* why) {
    auto fail = [&](const std::string& what) -> std::optional<uint32_t> {
        *why = what;
        return std::nullopt;
    };
    uint32_t base = image.base();
    if (headers.export_start == 0) return fail("it exports no " + name);
    std::string problem;
    const uint8_t* directory = image.Record(base + headers.export_start, kExportDirectorySize, Access::kRead, &problem);
    if (!directory) return fail("its export directory " + problem);
    uint32_t function_count = WordAt(directory + 0x14);
    uint32_t name_count = WordAt(directory + 0x18);
    if (function_count > kMostExports || name_count > kMostExports)
        return fail("its export directory lists " + std::to_string(std::max(function_count, name_count)) +
                    " entries, more than the host reads (" + std::to_string(kMostExports) + ")");
    const uint8_t* functions =
        image.Record(base + WordAt(directory + 0x1C), function_count * 4, Access::kRead, &problem);
    if (function_count && !functions) return fail("its export address table " + problem);
    const uint8_t* names = image.Record(base + WordAt(directory + 0x20), name_count * 4, Access::kRead, &problem);
    if (name_count && !names) return fail("its export name table " + problem);
    const uint8_t* ordinals = image.Record(base + WordAt(directory + 0x24), name_count * 2, Access::kRead, &problem);
    if (name_count && !ordinals) return fail("its export ordinal table " + problem);
    for (uint32_t i = 0; i < name_count; ++i) {
        std::optional<std::string> text = image.Text(base + WordAt(names + 4 * i), kLongestExportName);
        if (!text || *text != name) continue;
        uint32_t index = HalfAt(ordinals + 2 * i);
        if (index >= function_count) return fail("its export " + name + " names no function");
        uint32_t start = WordAt(functions + 4 * index);
        if (start - headers.export_start < headers.export_size)
            return fail("its export " + name + " is forwarded to another module");
        if (start == 0 || start >= image.size()) return fail("its export " + name + " points outside the module");
        return base + start;
    }
    return fail("it exports no " + name);
}

}  // namespace host
