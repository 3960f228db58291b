// The checks every module shares as a Windows binary: what it exports and
// imports, and the bitmap and version resources it carries. A module's test
// instantiates ModuleBinary with its own ExpectedModule:
//   INSTANTIATE_TEST_SUITE_P(Fuel, ModuleBinary, ::testing::Values(expected), DeliverableName);
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "loaded_module.h"

namespace test {

struct ExpectedBitmap {
    int id, width, height, bits;
};

struct ExpectedModule {
    const char* deliverable;
    std::vector<ExpectedBitmap> bitmaps;
};

class ModuleBinary : public ::testing::TestWithParam<ExpectedModule> {
protected:
    LoadedModule loaded{GetParam().deliverable};
    const uint8_t* base = reinterpret_cast<const uint8_t*>(loaded.module->handle());
    const IMAGE_NT_HEADERS* nt =
        reinterpret_cast<const IMAGE_NT_HEADERS*>(base + reinterpret_cast<const IMAGE_DOS_HEADER*>(base)->e_lfanew);

    const IMAGE_SECTION_HEADER* SectionOf(uint32_t rva) const {
        const IMAGE_SECTION_HEADER* s = IMAGE_FIRST_SECTION(nt);
        for (int i = 0; i < nt->FileHeader.NumberOfSections; ++i, ++s)
            if (rva >= s->VirtualAddress && rva < s->VirtualAddress + s->Misc.VirtualSize) return s;
        return nullptr;
    }
};

inline std::string DeliverableName(const ::testing::TestParamInfo<ExpectedModule>& info) {
    return info.param.deliverable;
}

}  // namespace test
