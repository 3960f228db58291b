/*
 * Maps a loaded module by its pages' actual access. The headers are parsed only within the
 * readable run that starts at the module's base, then each section is cut into runs of uniform
 * access, one VirtualQuery answer at a time.
 */
#include "loaded_image.h"

#include <algorithm>

namespace host {

namespace {

constexpr DWORD kReadable = PAGE_READONLY | PAGE_READWRITE | PAGE_WRITECOPY | PAGE_EXECUTE_READ |
                            PAGE_EXECUTE_READWRITE | PAGE_EXECUTE_WRITECOPY;
constexpr DWORD kWritable = PAGE_READWRITE | PAGE_WRITECOPY | PAGE_EXECUTE_READWRITE | PAGE_EXECUTE_WRITECOPY;

// How much from `address` on has one access, and that access.
SIZE_T RunAt(const uint8_t* address, bool* readable, bool* writable) {
    MEMORY_BASIC_INFORMATION info;
    if (!VirtualQuery(address, &info, sizeof info)) return 0;
    // Uncommitted and guard pages count as no access, which shares no bit with either mask, so
    // both flags come out false.
    DWORD protect = info.State == MEM_COMMIT && !(info.Protect & PAGE_GUARD) ? info.Protect : PAGE_NOACCESS;
    *readable = protect & kReadable;
    *writable = protect & kWritable;
    // The region's base is the address rounded down to its page: base 0x1000, size 0x3000 and
    // address 0x1800 leave 0x2800.
    return static_cast<const uint8_t*>(info.BaseAddress) + info.RegionSize - address;
}

}  // namespace

Result<LoadedImage> ReadLoadedImage(HMODULE handle) {
    auto* base = reinterpret_cast<const uint8_t*>(handle);
    bool readable = false, writable = false;
    SIZE_T header_run = RunAt(base, &readable, &writable);
    if (!readable) return Failure("its headers cannot be read");
    Result<PeHeaders> headers = ReadPeHeaders(base, header_run);
    if (!headers) return std::move(headers).error();
    std::vector<ImageSection> sections;
    for (const PeSection& s : headers->sections) {
        for (uint32_t offset = s.start; offset < s.start + s.size;) {
            SIZE_T run = RunAt(base + offset, &readable, &writable);
            // A zero run would never advance the offset, so the rest of the section is left out.
            if (run == 0) break;
            uint32_t size = uint32_t(std::min<SIZE_T>(run, s.start + s.size - offset));
            sections.push_back({s.name, offset, size, readable, writable});
            offset += size;
        }
    }
    ModuleImage image(uint32_t(reinterpret_cast<uintptr_t>(handle)), base, headers->image_size, std::move(sections));
    return LoadedImage{std::move(*headers), std::move(image)};
}

}  // namespace host
