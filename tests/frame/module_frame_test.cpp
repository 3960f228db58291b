// What every module takes from the frame, one row a module: the exported
// Linkage and ImportTable, the gauge header of its generation, and for the
// first generation the install sequence and the services each routine calls.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "frame_checks.h"

namespace {

using namespace test;

struct FirstGenerationRoutines {
    int image_width, image_height;      // the root's image size the install routine hands over
    std::vector<uint32_t> initialized;  // extra variables, in the order initialize hands them over
    std::vector<uint32_t> looked_up;    // of those, the ones every update looks up, in order
};

struct ModuleFrame {
    const char* deliverable;
    uint32_t module_version;  // 0 names a first-generation header, 0x800 a second-generation one
    const char* gauge_name;
    uint32_t size_mm;
    std::optional<FirstGenerationRoutines> first_generation;  // none for the second generation
};

void PrintTo(const ModuleFrame& row, std::ostream* out) { *out << row.deliverable; }

const ModuleFrame kModules[] = {
    // The two extra variables are initialized and never looked up.
    {"KAVORN_CHT", 0, "KAVORN_CHT", 40, FirstGenerationRoutines{138, 138, {292, 298}, {}}},
    // The capacity is initialized once and looked up after every element update.
    {"KAVORN_FUEL", 0, "KAVORN_FUEL", 100, FirstGenerationRoutines{302, 302, {290}, {290}}},
    // No variable of its own: nothing is initialized or looked up beside the element tree.
    {"LUNDAR_TRIM", 0, "Trim instelling", 40, FirstGenerationRoutines{64, 225, {}, {}}},
    {"XPDR_ORNAK", 0x800, "XPDR_ORNAK", 100, std::nullopt},
    {"NAVCOM1_ORNAK", 0x800, "NAVCOM1_ORNAK", 100, std::nullopt},
};

std::vector<ModuleFrame> FirstGenerationModules() {
    std::vector<ModuleFrame> rows;
    for (const ModuleFrame& row : kModules)
        if (row.first_generation) rows.push_back(row);
    return rows;
}

std::string RowName(const testing::TestParamInfo<ModuleFrame>& info) { return info.param.deliverable; }

class ModuleFrameTest : public testing::TestWithParam<ModuleFrame> {
protected:
    LoadedModule loaded{GetParam().deliverable};
};

TEST_P(ModuleFrameTest, LinkageAndImportTable) { ExpectLinkageAndImportTable(loaded, GetParam().module_version); }

TEST_P(ModuleFrameTest, GaugeHeader) {
    const ModuleFrame& row = GetParam();
    if (row.first_generation)
        ExpectFirstGenerationHeader(loaded, row.gauge_name, row.size_mm);
    else
        ExpectSecondGenerationHeader(loaded, row.gauge_name, row.size_mm);
}

INSTANTIATE_TEST_SUITE_P(Modules, ModuleFrameTest, testing::ValuesIn(kModules), RowName);

class FirstGenerationRoutinesTest : public ModuleFrameTest {};

TEST_P(FirstGenerationRoutinesTest, InstallHandsOverTheImageSizeOnlyAfterInstallElements) {
    const FirstGenerationRoutines& routines = *GetParam().first_generation;
    ExpectInstallSequence(loaded, routines.image_width, routines.image_height);
}

TEST_P(FirstGenerationRoutinesTest, EachRoutineCallsItsServicesInOrder) {
    const FirstGenerationRoutines& routines = *GetParam().first_generation;
    ExpectFirstGenerationRoutines(loaded, routines.initialized, routines.looked_up);
}

INSTANTIATE_TEST_SUITE_P(Modules, FirstGenerationRoutinesTest, testing::ValuesIn(FirstGenerationModules()), RowName);

}  // namespace
