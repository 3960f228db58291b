// The headers of a 32-bit Windows DLL, read with every offset checked: from a
// file, or from a loaded module, whose headers sit at its start the same way.
// From them, a module file mapped as the loader would map it (without running
// any of its code) and its exports found by name.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "module_image.h"

namespace host {

struct PeSection {
    std::string name;
    uint32_t start = 0;  // offset in the image
    uint32_t size = 0;   // in the image, rounded up to the section alignment
    uint32_t file_offset = 0;
    uint32_t file_size = 0;
    bool readable = false;
    bool writable = false;
};

struct PeHeaders {
    uint32_t image_base = 0;  // the address the file's pointers are made for
    uint32_t image_size = 0;
    uint32_t headers_size = 0;
    uint32_t export_start = 0;  // offset in the image of the export directory, 0 if none
    uint32_t export_size = 0;
    std::vector<PeSection> sections;
};

// false and *why if `bytes` does not begin with the headers of a 32-bit DLL
// whose image fits the limits.
bool ReadPeHeaders(const uint8_t* bytes, size_t size, PeHeaders* headers, std::string* why);

// A module file laid out as the loader lays it out, at its preferred base.
struct MappedModule {
    PeHeaders headers;
    std::vector<uint8_t> memory;
    ModuleImage image;
};
std::unique_ptr<MappedModule> MapModuleFile(const uint8_t* file, size_t size, std::string* why);

// The address of the export `name`, read through the image's checks with
// bounded counts; nullopt and *why if there is none or it cannot be read.
std::optional<uint32_t> FindExport(const ModuleImage& image, const PeHeaders& headers, const std::string& name,
                                   std::string* why);

}  // namespace host
