// The records a gauge module hands the host, found and walked through a
// ModuleImage: every record whole in a section with the access the host needs,
// every walk bounded by record_limits.h. What cannot be followed is a problem
// named in words, never a read outside the image.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "module_image.h"
#include "pe_image.h"
#include "result.h"

namespace host {

// The records found before any gauge routine runs.
struct ModuleRecords {
    uint32_t linkage = 0;
    uint32_t import_table = 0;  // in a writable section: the host stores its services table there
    uint32_t header = 0;
    int generation = 0;  // 1 (header version 610) or 2 (800)
    uint32_t root_list = 0;
    uint32_t root = 0;
};

// The records, or the reason the module cannot be loaded: a record is
// missing, misplaced or not what it says.
Result<ModuleRecords> FindModuleRecords(const ModuleImage& image, const PeHeaders& headers);

struct TreeElement {
    uint32_t address = 0;
    uint32_t kind = 0;
    int depth = 0;
    int parent = -1;  // index in the walk, -1 for the root
    // The whole record of its kind lies in a writable section, where the host
    // stores its readings: only such an element is installed and drawn.
    bool usable = false;
};

// Every element under root in drawing order, parents before their children.
// `elements` and `problems` are cleared first; an element whose header cannot
// be read is not listed.
void WalkTree(const ModuleImage& image, uint32_t root, int generation, std::vector<TreeElement>* elements,
              std::vector<std::string>* problems);

struct FailureRow {
    uint32_t key = 0;
    uint32_t action = 0;
};
// An element's failure list without its end row (none if it names none).
std::vector<FailureRow> ReadFailures(const ModuleImage& image, uint32_t element, std::vector<std::string>* problems);

struct TableRow {
    int32_t x = 0, y = 0;
    double value = 0;
};
// A needle's table: the rows it declares, up to the limit, as far as they lie
// in the module. Reuses *rows' storage.
void ReadTable(const ModuleImage& image, uint32_t needle, std::vector<TableRow>* rows,
               std::vector<std::string>* problems);

struct AreaRecord {
    uint32_t address = 0;
    uint32_t kind = 0;
    int32_t box_x = 0, box_y = 0, box_width = 0, box_height = 0;
    int32_t cursor = 0;
    uint32_t help_id = 0;
    uint32_t event_flags = 0;
    uint32_t key_event = 0;
    uint32_t function = 0;  // the mouse function's address, 0 for none
    uint32_t function_data = 0;
};
// A mouse-area list up to and with its end record. Reuses *areas' storage.
void ReadAreaList(const ModuleImage& image, uint32_t list, std::vector<AreaRecord>* areas,
                  std::vector<std::string>* problems);

// The header's mouse-area list (second generation), 0 if none or unreadable.
uint32_t HeaderAreaList(const ModuleImage& image, uint32_t header);

// The gauge's name as its header gives it; "" if it names none in the module.
std::string GaugeName(const ModuleImage& image, uint32_t header, std::vector<std::string>* problems = nullptr);

}  // namespace host
