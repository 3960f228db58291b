// Fuzz target: a whole module file, mapped as the loader maps it and read
// through the record reader as binding, loading, drawing, clicking and
// describing read it.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "module_records.h"
#include "pe_image.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    host::Result<std::unique_ptr<host::MappedModule>> mapped = host::MapModuleFile(data, size);
    if (!mapped) return 0;
    const host::ModuleImage& image = (*mapped)->image;
    const host::PeHeaders& headers = (*mapped)->headers;
    // What binding a module reads before any of its code runs.
    (void)host::ReadImports(image, headers);
    host::ReadTlsCallbacks(image, headers);
    host::Result<host::ModuleRecords> records = host::FindModuleRecords(image, headers);
    if (!records) return 0;
    std::vector<std::string> problems;
    host::GaugeName(image, records->header, &problems);
    std::vector<host::TreeElement> elements;
    host::WalkTree(image, records->root, records->generation, &elements, &problems);
    std::vector<host::TableRow> table;
    for (const host::TreeElement& e : elements) {
        host::ReadFailures(image, e.address, &problems);
        if (e.kind == 1) host::ReadTable(image, e.address, &table, &problems);
    }
    std::vector<host::AreaRecord> areas;
    if (uint32_t list = host::HeaderAreaList(image, records->header))
        host::ReadAreaList(image, list, &areas, &problems);
    return 0;
}
