// The import and TLS tables as the host reads them before any of a module's
// code runs: every slot of a loaded module bound to what it names, the file
// and the loaded image read alike, and a malformed table named, not followed.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "import_stand_ins.h"
#include "loaded_image.h"
#include "loaded_module.h"
#include "pe_image.h"
#include "record_limits.h"
#include "wide_text.h"

namespace {

std::vector<uint8_t> FileBytes(const std::string& path) {
    std::ifstream file(std::filesystem::path(host::Wide(path)), std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// What the loader would put in a slot: the host's stand-in, or the export.
uintptr_t Target(const host::PeImportedDll& dll, const host::PeImport& import) {
    if (!import.by_ordinal)
        if (const void* stand_in = host::ImportStandIn(import.name.c_str())) return uintptr_t(stand_in);
    HMODULE exporter = GetModuleHandleW(host::Wide(dll.name).c_str());
    const char* which = import.by_ordinal ? MAKEINTRESOURCEA(import.ordinal) : import.name.c_str();
    return exporter ? uintptr_t(GetProcAddress(exporter, which)) : 0;
}

TEST(PeReader, EverySlotOfALoadedModuleHoldsWhatItNames) {
    // The first generation's modules call nothing of the system's; the
    // second's play their click (the host's stand-in), and the faulty one
    // imports ExitProcess (a stand-in too) beside the C runtime's calls.
    struct Module {
        const char* name;
        const char* folder;
        bool imports;
    };
    const Module modules[] = {
        {"KAVORN_CHT", "modules", false},
        {"LUNDAR_TRIM", "modules", false},
        {"XPDR_ORNAK", "modules", true},
        {"NAVCOM1_ORNAK", "modules", true},
        {"fixture_second_generation", "fixtures", true},
        {"faulty_exit_process", "fixtures", true},
    };
    for (auto [name, folder, imports] : modules) {
        SCOPED_TRACE(name);
        test::LoadedModule loaded(name, folder);
        ASSERT_TRUE(loaded.module);
        HMODULE handle = loaded.module->handle();
        host::Result<host::LoadedImage> image = host::ReadLoadedImage(handle);
        ASSERT_TRUE(image) << image.message();
        host::Result<std::vector<host::PeImportedDll>> dlls = host::ReadImports(image->image, image->headers);
        ASSERT_TRUE(dlls) << dlls.message();
        EXPECT_EQ(!dlls->empty(), imports);
        for (const host::PeImportedDll& dll : *dlls) {
            ASSERT_FALSE(dll.imports.empty()) << dll.name;
            for (const host::PeImport& import : dll.imports) {
                SCOPED_TRACE(dll.name + " " + (import.by_ordinal ? std::to_string(import.ordinal) : import.name));
                uintptr_t slot = *reinterpret_cast<const uint32_t*>(reinterpret_cast<uint8_t*>(handle) + import.slot);
                EXPECT_NE(slot, 0u);
                EXPECT_EQ(slot, Target(dll, import));
            }
        }

        // The file, mapped as the fuzz targets and --records-only map it, reads the same.
        std::vector<uint8_t> bytes = FileBytes(test::ModulePath(name, folder));
        host::Result<std::unique_ptr<host::MappedModule>> mapped = host::MapModuleFile(bytes.data(), bytes.size());
        ASSERT_TRUE(mapped) << mapped.message();
        host::Result<std::vector<host::PeImportedDll>> from_file =
            host::ReadImports((*mapped)->image, (*mapped)->headers);
        ASSERT_TRUE(from_file) << from_file.message();
        ASSERT_EQ(from_file->size(), dlls->size());
        for (size_t d = 0; d < dlls->size(); ++d) {
            EXPECT_EQ((*from_file)[d].name, (*dlls)[d].name);
            ASSERT_EQ((*from_file)[d].imports.size(), (*dlls)[d].imports.size());
            for (size_t i = 0; i < (*dlls)[d].imports.size(); ++i) {
                EXPECT_EQ((*from_file)[d].imports[i].name, (*dlls)[d].imports[i].name);
                EXPECT_EQ((*from_file)[d].imports[i].slot, (*dlls)[d].imports[i].slot);
            }
        }
    }
}

TEST(PeReader, FindsTheCRuntimesTlsCallbacksInTheCode) {
    // A DLL linked with MinGW's C runtime carries its TLS callbacks, which
    // the loader runs before the entry point.
    std::vector<uint8_t> bytes = FileBytes("fixtures/not_a_gauge.dll");
    host::Result<std::unique_ptr<host::MappedModule>> mapped = host::MapModuleFile(bytes.data(), bytes.size());
    ASSERT_TRUE(mapped) << mapped.message();
    ASSERT_NE((*mapped)->headers.tls_start, 0u);
    std::vector<uint32_t> callbacks = host::ReadTlsCallbacks((*mapped)->image, (*mapped)->headers);
    ASSERT_FALSE(callbacks.empty());
    for (uint32_t callback : callbacks) {
        const host::ImageSection* section = (*mapped)->image.SectionOf(callback);
        ASSERT_NE(section, nullptr) << std::hex << callback;
        EXPECT_EQ(section->name, ".text");
    }
}

// A module image made by hand: its headers, then one readable and writable
// section from 0x1000 to the end, in which each case lays out its tables.
class HandImage {
public:
    static constexpr uint32_t kBase = 0x10000000;
    static constexpr uint32_t kSize = 0x3000;
    static constexpr uint32_t kSectionEnd = kSize;

    HandImage() : bytes_(kSize) {}
    void Word(uint32_t offset, uint32_t value) { std::memcpy(&bytes_[offset], &value, 4); }
    void Text(uint32_t offset, const std::string& text) {
        std::memcpy(&bytes_[offset], text.c_str(), std::min<size_t>(text.size() + 1, kSize - offset));
    }
    host::ModuleImage Image() const {
        return host::ModuleImage(kBase, bytes_.data(), kSize, {{".data", 0x1000, kSize - 0x1000, true, true}});
    }

private:
    std::vector<uint8_t> bytes_;
};

// One DLL, KERNEL32.dll, importing Sleep by name and ordinal 5, its name
// table at 0x1100 and its slots at 0x1180; the next descriptor ends the list.
void GoodImports(HandImage& image, host::PeHeaders& headers) {
    headers.import_start = 0x1000;
    image.Word(0x1000, 0x1100);  // the name table
    image.Word(0x100C, 0x1200);  // the DLL's name
    image.Word(0x1010, 0x1180);  // the slots
    image.Text(0x1200, "KERNEL32.dll");
    image.Word(0x1100, 0x1300);  // hint and name
    image.Text(0x1302, "Sleep");
    image.Word(0x1104, 0x80000005);
}

struct ImportCase {
    const char* what;
    std::function<void(HandImage&, host::PeHeaders&)> change;
    const char* error;  // nullptr: reads as the good table, slots where the case says
    uint32_t slots = 0x1180;
};

TEST(PeReader, ImportTablesReadToTheirEndOrNamedWhereTheyFail) {
    const ImportCase cases[] = {
        {"the good table", [](HandImage&, host::PeHeaders&) {}, nullptr},
        {"no name table of its own: the slots name the imports",
         [](HandImage& image, host::PeHeaders&) {
             image.Word(0x1000, 0);
             image.Word(0x1010, 0x1100);
         },
         nullptr, 0x1100},
        {"a directory with no end before the section's",
         [](HandImage&, host::PeHeaders& headers) { headers.import_start = HandImage::kSectionEnd - 8; },
         "its import directory runs off the module, or has no end"},
        {"a DLL named outside the module", [](HandImage& image, host::PeHeaders&) { image.Word(0x100C, 0x5000); },
         "its import directory runs off the module, or has no end"},
        {"a name table with no end before the section's",
         [](HandImage& image, host::PeHeaders&) {
             image.Word(0x1000, HandImage::kSectionEnd - 4);
             image.Word(HandImage::kSectionEnd - 4, 0x80000001);
         },
         "its imports from KERNEL32.dll run off the module"},
        {"an import named outside the module", [](HandImage& image, host::PeHeaders&) { image.Word(0x1100, 0x7000); },
         "an import from KERNEL32.dll is named outside the module"},
        {"an import name with no end before the section's",
         [](HandImage& image, host::PeHeaders&) {
             image.Word(0x1100, HandImage::kSectionEnd - 8);
             image.Text(HandImage::kSectionEnd - 6, "endless");
         },
         "an import from KERNEL32.dll is named outside the module"},
    };
    for (const ImportCase& c : cases) {
        SCOPED_TRACE(c.what);
        HandImage image;
        host::PeHeaders headers;
        GoodImports(image, headers);
        c.change(image, headers);
        host::ModuleImage view = image.Image();
        host::Result<std::vector<host::PeImportedDll>> dlls = host::ReadImports(view, headers);
        if (c.error) {
            ASSERT_FALSE(dlls);
            EXPECT_EQ(dlls.message(), c.error);
            continue;
        }
        ASSERT_TRUE(dlls) << dlls.message();
        ASSERT_EQ(dlls->size(), 1u);
        EXPECT_EQ((*dlls)[0].name, "KERNEL32.dll");
        ASSERT_EQ((*dlls)[0].imports.size(), 2u);
        const host::PeImport& by_name = (*dlls)[0].imports[0];
        const host::PeImport& by_ordinal = (*dlls)[0].imports[1];
        EXPECT_FALSE(by_name.by_ordinal);
        EXPECT_EQ(by_name.name, "Sleep");
        EXPECT_EQ(by_name.slot, c.slots);
        EXPECT_TRUE(by_ordinal.by_ordinal);
        EXPECT_EQ(by_ordinal.ordinal, 5);
        EXPECT_EQ(by_ordinal.slot, c.slots + 4);
    }
}

TEST(PeReader, TlsCallbacksReadToTheirEndWithinTheLimit) {
    constexpr uint32_t kBase = HandImage::kBase;
    struct Case {
        const char* what;
        uint32_t array;  // offset of the callbacks' array, 0 for none
        std::vector<uint32_t> entries;
        std::vector<uint32_t> expected;
    };
    std::vector<uint32_t> many(100, kBase + 0x1010);
    const Case cases[] = {
        {"two, then the null end",
         0x1500,
         {kBase + 0x1010, kBase + 0x1020, 0, kBase + 0x1030},
         {kBase + 0x1010, kBase + 0x1020}},
        {"none", 0, {}, {}},
        {"an array running out of its section",
         HandImage::kSectionEnd - 8,
         {kBase + 0x1010, kBase + 0x1020},
         {kBase + 0x1010, kBase + 0x1020}},
        {"more than the host runs", 0x1500, many, std::vector<uint32_t>(host::kMostTlsCallbacks, kBase + 0x1010)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HandImage image;
        host::PeHeaders headers;
        headers.tls_start = 0x1400;
        image.Word(0x1400 + 12, c.array ? kBase + c.array : 0);
        for (size_t i = 0; i < c.entries.size(); ++i) image.Word(c.array + 4 * uint32_t(i), c.entries[i]);
        EXPECT_EQ(host::ReadTlsCallbacks(image.Image(), headers), c.expected);
    }
    HandImage image;
    EXPECT_TRUE(host::ReadTlsCallbacks(image.Image(), host::PeHeaders{}).empty()) << "no TLS directory";
}

}  // namespace
