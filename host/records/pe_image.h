// The headers of a 32-bit Windows DLL, read with every offset checked: from a
// file, or from a loaded module, whose headers sit at its start the same way.
// From them, a module file mapped as the loader would map it (without running
// any of its code), its exports found by name, and the imports and start-up
// callbacks the host binds and runs in the loader's place. The one reader of
// these tables: the binding layer only makes the system calls.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "module_image.h"
#include "result.h"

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
    uint32_t entry_point = 0;   // offset in the image, 0 if none
    uint32_t export_start = 0;  // offset in the image of the export directory, 0 if none
    uint32_t export_size = 0;
    uint32_t import_start = 0;  // offset in the image of the import directory, 0 if none
    uint32_t tls_start = 0;     // offset in the image of the TLS directory, 0 if none
    std::vector<PeSection> sections;
};

// The headers, or why `bytes` does not begin with the headers of a 32-bit DLL
// whose image fits the limits.
Result<PeHeaders> ReadPeHeaders(const uint8_t* bytes, size_t size);

// A module file laid out as the loader lays it out, at its preferred base.
struct MappedModule {
    PeHeaders headers;
    std::vector<uint8_t> memory;
    ModuleImage image;
};
// Held by pointer: the image points into the memory.
Result<std::unique_ptr<MappedModule>> MapModuleFile(const uint8_t* file, size_t size);

// The address of the export `name`, read through the image's checks with
// bounded counts, or why there is none or it cannot be read.
Result<uint32_t> FindExport(const ModuleImage& image, const PeHeaders& headers, const std::string& name);

// One function a module imports, and the slot the loader fills with its
// address.
struct PeImport {
    bool by_ordinal = false;
    std::string name;      // when imported by name
    uint16_t ordinal = 0;  // when imported by ordinal
    uint32_t slot = 0;     // offset in the image
};
struct PeImportedDll {
    std::string name;
    std::vector<PeImport> imports;
};
// The DLLs the module imports from, in the table's order, each with its
// imports; or why the table cannot be followed to its end.
Result<std::vector<PeImportedDll>> ReadImports(const ModuleImage& image, const PeHeaders& headers);

// The addresses of the TLS callbacks the loader runs before the entry point,
// in its order, as far as their array can be read.
std::vector<uint32_t> ReadTlsCallbacks(const ModuleImage& image, const PeHeaders& headers);

}  // namespace host
