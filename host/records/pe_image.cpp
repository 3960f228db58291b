/*
 * Reads the tables of a 32-bit DLL and lays its file out in memory. ReadPeHeaders works on raw
 * bytes and does its own bounds checks; MapModuleFile uses its result to copy the sections and
 * build a ModuleImage. FindExport, ReadImports and ReadTlsCallbacks then take that image with the
 * same headers and read through the image's checks. Table positions are offsets from the image's
 * start, so the base is added before the image is asked, except for the TLS callback array, which
 * is already an address.
 */
#include "pe_image.h"

#include <algorithm>
#include <cstring>

#include "record_limits.h"

namespace host {

namespace {

constexpr uint16_t kDosMagic = 0x5A4D;     // "MZ"
constexpr uint32_t kPeSignature = 0x4550;  // "PE\0\0"
constexpr uint16_t kMachineI386 = 0x14C;
// Marks the 32-bit layout of the optional header; the field offsets used below hold for this
// layout alone.
constexpr uint16_t kOptionalMagic32 = 0x10B;
constexpr uint16_t kDllFlag = 0x2000;
constexpr uint32_t kSectionReadable = 0x40000000;
constexpr uint32_t kSectionWritable = 0x80000000;
constexpr uint32_t kExportDirectorySize = 40;
constexpr uint32_t kImportDescriptorSize = 20;
constexpr uint32_t kTlsDirectorySize = 24;
// The top bit of an import entry. When it is set, the low 16 bits are an ordinal, so 0x80000005
// means ordinal 5; when clear, the entry is the offset of a hint and a name.
constexpr uint32_t kByOrdinal = 0x80000000;
// The data directories the host follows, by their place in the table.
constexpr uint32_t kExportDirectory = 0;
constexpr uint32_t kImportDirectory = 1;
constexpr uint32_t kTlsDirectory = 9;

// Builds the value from single bytes, low byte first, so p needs no alignment.
uint16_t HalfAt(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }

// Works in 64 bits and caps the result: 0x1234 at alignment 0x1000 gives 0x2000, while 0xFFFFF001
// gives 0xFFFFFFFF instead of wrapping to 0, and so fails the later bounds check. The alignment
// must not be zero.
uint32_t RoundUp(uint32_t value, uint32_t alignment) {
    uint64_t rounded = (uint64_t(value) + alignment - 1) / alignment * alignment;
    return uint32_t(std::min<uint64_t>(rounded, UINT32_MAX));
}

}  // namespace

Result<PeHeaders> ReadPeHeaders(const uint8_t* bytes, size_t size) {
    // The 0x40 bytes of the DOS header must be there before the word at 0x3C is read.
    if (size < 0x40 || HalfAt(bytes) != kDosMagic) return Failure("not a Windows executable (no MZ header)");
    // The PE header's offset comes from the file, so it is compared with the size before being
    // subtracted from it; the unsigned difference would wrap otherwise.
    uint32_t pe = WordAt(bytes + 0x3C);
    // Signature, file header and the optional header up to its data directories.
    if (pe > size || size - pe < 24 + 96 + 16 || WordAt(bytes + pe) != kPeSignature)
        return Failure("not a Windows executable (no PE header)");
    const uint8_t* file_header = bytes + pe + 4;
    if (HalfAt(file_header) != kMachineI386) return Failure("not a 32-bit x86 module");
    uint32_t section_count = HalfAt(file_header + 2);
    uint32_t optional_size = HalfAt(file_header + 16);
    if (!(HalfAt(file_header + 18) & kDllFlag)) return Failure("not a DLL");
    const uint8_t* optional = file_header + 20;
    // 96 bytes of fixed fields and 8 for the first directory are the least accepted.
    if (optional_size < 96 + 8 || HalfAt(optional) != kOptionalMagic32) return Failure("not a 32-bit x86 module");
    if (section_count > kMostSections)
        return Failure("its section table lists " + std::to_string(section_count) + " sections, more than " +
                       std::to_string(kMostSections));
    // The section table starts where the optional header ends by its own declared size. The sum is
    // kept in 64 bits so that a large offset cannot wrap, and the check below also proves the
    // directories to be inside the file.
    uint64_t table = uint64_t(pe) + 24 + optional_size;
    if (table + uint64_t(section_count) * 40 > size) return Failure("its section table runs out of the file");

    PeHeaders headers;
    headers.entry_point = WordAt(optional + 16);
    headers.image_base = WordAt(optional + 28);
    uint32_t section_alignment = WordAt(optional + 32);
    headers.image_size = WordAt(optional + 56);
    headers.headers_size = WordAt(optional + 60);
    uint32_t directory_count = WordAt(optional + 92);
    // Clearing the lowest set bit leaves zero only for a power of two: 0x1000 & 0xFFF is 0. Zero
    // would pass that test and then divide by zero in RoundUp, so it is refused by name.
    if (section_alignment == 0 || (section_alignment & (section_alignment - 1)))
        return Failure("its section alignment is not a power of two");
    // This size comes from the file and becomes an allocation in MapModuleFile, hence the upper
    // limit.
    if (headers.image_size == 0 || headers.image_size > kLargestImage)
        return Failure("its image size " + std::to_string(headers.image_size) + " is outside 1 to " +
                       std::to_string(kLargestImage) + " bytes");
    // MapModuleFile copies this many bytes into a buffer of the image's size.
    if (headers.headers_size > headers.image_size) return Failure("its headers are larger than its image");
    // A directory the optional header has no room for, or does not count, is absent.
    auto directory = [&](uint32_t which, uint32_t* start, uint32_t* directory_size = nullptr) {
        // Directory 9, for example, needs an optional header of at least 96 + 8 * 10 = 176 bytes.
        bool present = which < directory_count && 96 + 8 * (which + 1) <= optional_size;
        *start = present ? WordAt(optional + 96 + 8 * which) : 0;
        if (directory_size) *directory_size = present ? WordAt(optional + 100 + 8 * which) : 0;
    };
    directory(kExportDirectory, &headers.export_start, &headers.export_size);
    directory(kImportDirectory, &headers.import_start);
    directory(kTlsDirectory, &headers.tls_start);

    for (uint32_t i = 0; i < section_count; ++i) {
        const uint8_t* s = bytes + table + i * 40;
        PeSection section;
        // A name of eight characters fills its field with no null after it, so the length is
        // bounded.
        section.name.assign(reinterpret_cast<const char*>(s), strnlen(reinterpret_cast<const char*>(s), 8));
        uint32_t virtual_size = WordAt(s + 8);
        section.start = WordAt(s + 12);
        section.file_size = WordAt(s + 16);
        section.file_offset = WordAt(s + 20);
        uint32_t characteristics = WordAt(s + 36);
        // A virtual size of zero falls back to the size in the file.
        section.size = RoundUp(virtual_size ? virtual_size : section.file_size, section_alignment);
        section.readable = characteristics & kSectionReadable;
        section.writable = characteristics & kSectionWritable;
        // The start is compared with the image size first, so the subtraction cannot wrap. Passing
        // this keeps the copy in MapModuleFile within its buffer.
        if (section.start < headers.headers_size || section.start > headers.image_size ||
            section.size > headers.image_size - section.start)
            return Failure("section " + std::to_string(i + 1) + " (" + section.name + ") lies outside the image");
        // Ranges exclude their end, so sections at 0x1000 to 0x2000 and 0x2000 to 0x3000 may
        // touch. The sums cannot overflow, as both sections are already known to fit the image.
        for (const PeSection& other : headers.sections)
            if (section.start < other.start + other.size && other.start < section.start + section.size)
                return Failure("sections " + other.name + " and " + section.name + " overlap");
        headers.sections.push_back(section);
    }
    return headers;
}

Result<std::unique_ptr<MappedModule>> MapModuleFile(const uint8_t* file, size_t size) {
    Result<PeHeaders> read = ReadPeHeaders(file, size);
    if (!read) return std::move(read).error();
    auto mapped = std::make_unique<MappedModule>();
    PeHeaders& headers = mapped->headers = std::move(*read);
    // The zeros stay wherever nothing is copied: in gaps between sections and in the parts of a
    // section the file does not fill. The buffer must not be resized later, because the image
    // keeps a pointer into it.
    mapped->memory.assign(headers.image_size, 0);
    std::memcpy(mapped->memory.data(), file, std::min<size_t>(size, headers.headers_size));
    std::vector<ImageSection> sections;
    for (const PeSection& s : headers.sections) {
        // As the loader does: what the file holds, then zeros to the section's size.
        if (s.file_offset < size) {
            // The least of three lengths. With 0x3000 bytes in the file for a section of 0x2000,
            // copying 0x3000 would run into the next section; a truncated file simply leaves more
            // zeros.
            size_t count = std::min<size_t>({s.file_size, size - s.file_offset, s.size});
            std::memcpy(mapped->memory.data() + s.start, file + s.file_offset, count);
        }
        sections.push_back({s.name, s.start, s.size, s.readable, s.writable});
    }
    // No relocations are applied, so the image must be given the preferred base for the pointers
    // in the file to be right.
    mapped->image = ModuleImage(headers.image_base, mapped->memory.data(), headers.image_size, std::move(sections));
    return mapped;
}

// The name and ordinal tables run in parallel: entry i of the first gives the name, entry i of the
// second gives the index into the address table.
Result<uint32_t> FindExport(const ModuleImage& image, const PeHeaders& headers, const std::string& name) {
    uint32_t base = image.base();
    if (headers.export_start == 0) return Failure("it exports no " + name);
    Result<const uint8_t*> directory = image.Record(base + headers.export_start, kExportDirectorySize, Access::kRead);
    if (!directory) return Failure("its export directory " + directory.message());
    uint32_t function_count = WordAt(*directory + 0x14);
    uint32_t name_count = WordAt(*directory + 0x18);
    // The cap also keeps count * entry_size below from overflowing.
    if (function_count > kMostExports || name_count > kMostExports)
        return Failure("its export directory lists " + std::to_string(std::max(function_count, name_count)) +
                       " entries, more than the host reads (" + std::to_string(kMostExports) + ")");
    // Empty tables are not looked at, wherever they point.
    auto table = [&](uint32_t field, uint32_t count, uint32_t entry_size) -> Result<const uint8_t*> {
        // The null pointer counts as success here and is not followed: without names the loop does
        // not run, and without functions every index is refused before the address table is read.
        if (count == 0) return nullptr;
        return image.Record(base + WordAt(*directory + field), count * entry_size, Access::kRead);
    };
    Result<const uint8_t*> functions = table(0x1C, function_count, 4);
    if (!functions) return Failure("its export address table " + functions.message());
    Result<const uint8_t*> names = table(0x20, name_count, 4);
    if (!names) return Failure("its export name table " + names.message());
    Result<const uint8_t*> ordinals = table(0x24, name_count, 2);
    if (!ordinals) return Failure("its export ordinal table " + ordinals.message());
    for (uint32_t i = 0; i < name_count; ++i) {
        std::optional<std::string> text = image.Text(base + WordAt(*names + 4 * i), kLongestExportName);
        // A name that cannot be read is passed over, so one bad entry does not hide the export
        // being sought.
        if (!text || *text != name) continue;
        // The ordinal table holds plain indexes, so the directory's ordinal base is not
        // subtracted.
        uint32_t index = HalfAt(*ordinals + 2 * i);
        if (index >= function_count) return Failure("its export " + name + " names no function");
        uint32_t start = WordAt(*functions + 4 * index);
        // One unsigned comparison tests both ends. With the directory at 0x5000 and size 0x200,
        // 0x5100 gives 0x100 and is a forwarder, while 0x4F00 wraps to 0xFFFFFF00 and is not.
        if (start - headers.export_start < headers.export_size)
            return Failure("its export " + name + " is forwarded to another module");
        if (start == 0 || start >= image.size()) return Failure("its export " + name + " points outside the module");
        return base + start;
    }
    return Failure("it exports no " + name);
}

namespace {

// The imports of one DLL: its name table read up to its null end, each entry
// beside its slot in the address table. Without a name table of its own (an
// old linker's), the address table holds the names until bound.
Result<std::vector<PeImport>> ReadDllImports(const ModuleImage& image, const uint8_t* descriptor,
                                             const std::string& dll) {
    uint32_t base = image.base();
    uint32_t slots = WordAt(descriptor + 16);
    uint32_t names = WordAt(descriptor) ? WordAt(descriptor) : slots;
    std::vector<PeImport> imports;
    // Ends at the null entry, at a word outside the module, or at the limit. The null entry needs
    // a readable slot beside it too.
    for (uint32_t i = 0;; ++i) {
        Result<const uint8_t*> entry = image.Record(base + names + 4 * i, 4, Access::kRead);
        Result<const uint8_t*> slot = image.Record(base + slots + 4 * i, 4, Access::kRead);
        if (!entry || !slot || i == kMostImportsPerDll)
            return Failure("its imports from " + dll + " run off the module");
        uint32_t value = WordAt(*entry);
        if (!value) return imports;
        // The slot is kept as an offset, so the base must be added before it is used as an
        // address.
        PeImport import{.slot = slots + 4 * i};
        if (value & kByOrdinal) {
            import.by_ordinal = true;
            import.ordinal = uint16_t(value);
        } else {
            // Past the two bytes of the loader's hint.
            std::optional<std::string> name = image.Text(base + value + 2, kLongestImportName);
            // A name that fills the limit may have been cut short and is refused; 4095 characters
            // is the longest accepted.
            if (!name || name->size() == kLongestImportName)
                return Failure("an import from " + dll + " is named outside the module");
            import.name = std::move(*name);
        }
        imports.push_back(std::move(import));
    }
}

}  // namespace

Result<std::vector<PeImportedDll>> ReadImports(const ModuleImage& image, const PeHeaders& headers) {
    std::vector<PeImportedDll> dlls;
    // A module without an import directory is valid and gives an empty list, not a failure.
    if (!headers.import_start) return dlls;
    for (uint32_t d = 0; d < kMostImportedDlls; ++d) {
        Result<const uint8_t*> descriptor = image.Record(
            image.base() + headers.import_start + d * kImportDescriptorSize, kImportDescriptorSize, Access::kRead);
        // Leaving the loop by break leads to the failure at the end; only the closing descriptor
        // returns the list.
        if (!descriptor) break;
        uint32_t name = WordAt(*descriptor + 12);
        // The closing descriptor has neither a name nor an address table. One with a table but no
        // name is refused below.
        if (!name && !WordAt(*descriptor + 16)) return dlls;
        std::optional<std::string> dll = image.Text(image.base() + name, kLongestImportName);
        if (!name || !dll || dll->size() == kLongestImportName) break;
        Result<std::vector<PeImport>> imports = ReadDllImports(image, *descriptor, *dll);
        // One DLL that cannot be read fails the whole call, so a caller does not get a partial
        // list.
        if (!imports) return std::move(imports).error();
        dlls.push_back({std::move(*dll), std::move(*imports)});
    }
    return Failure("its import directory runs off the module, or has no end");
}

// Has no way to report trouble: a directory that cannot be read looks the same as one without
// callbacks, and an array that breaks off gives the entries before the break.
std::vector<uint32_t> ReadTlsCallbacks(const ModuleImage& image, const PeHeaders& headers) {
    std::vector<uint32_t> callbacks;
    if (!headers.tls_start) return callbacks;
    Result<const uint8_t*> directory = image.Record(image.base() + headers.tls_start, kTlsDirectorySize, Access::kRead);
    if (!directory) return callbacks;
    // An address, not an offset: the array and its entries are pointers the
    // loader relocated.
    uint32_t array = WordAt(*directory + 12);
    // A null array address skips the loop, and a null entry ends the array.
    for (uint32_t i = 0; array && i < kMostTlsCallbacks; ++i) {
        std::optional<uint32_t> callback = image.Word(array + 4 * i);
        if (!callback || !*callback) break;
        callbacks.push_back(*callback);
    }
    return callbacks;
}

}  // namespace host
