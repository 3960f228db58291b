// The binary checks of module_binary.h, shared by every module's test.
#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "module_binary.h"

namespace test {

TEST_P(ModuleBinary, IsA32BitDll) {
    EXPECT_EQ(nt->FileHeader.Machine, IMAGE_FILE_MACHINE_I386);
    EXPECT_TRUE(nt->FileHeader.Characteristics & IMAGE_FILE_DLL);
    EXPECT_EQ(nt->OptionalHeader.Magic, IMAGE_NT_OPTIONAL_HDR32_MAGIC);
}

TEST_P(ModuleBinary, ExportsExactlyLinkageAndImportTableAsWritableData) {
    // The module is loaded, so an address in its headers is an offset from base and needs no
    // translation to a file position.
    const auto& dir = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_EXPORT];
    // An assertion, since with no export directory the reads below would take the module's own
    // headers for one.
    ASSERT_NE(dir.VirtualAddress, 0u);
    auto* exports = reinterpret_cast<const IMAGE_EXPORT_DIRECTORY*>(base + dir.VirtualAddress);
    auto* names = reinterpret_cast<const uint32_t*>(base + exports->AddressOfNames);
    auto* ordinals = reinterpret_cast<const uint16_t*>(base + exports->AddressOfNameOrdinals);
    auto* functions = reinterpret_cast<const uint32_t*>(base + exports->AddressOfFunctions);
    // Counts functions apart from names, so an export by ordinal alone, which the set of names
    // cannot show, fails here.
    EXPECT_EQ(exports->NumberOfFunctions, 2u);
    std::set<std::string> exported;
    for (uint32_t i = 0; i < exports->NumberOfNames; ++i) {
        std::string name = reinterpret_cast<const char*>(base + names[i]);
        exported.insert(name);
        // Name i does not go with function i: ordinals[i] gives the index into the function table.
        const IMAGE_SECTION_HEADER* section = SectionOf(functions[ordinals[i]]);
        ASSERT_NE(section, nullptr) << name;
        EXPECT_FALSE(section->Characteristics & IMAGE_SCN_MEM_EXECUTE) << name << " is not data";
        EXPECT_TRUE(section->Characteristics & IMAGE_SCN_MEM_WRITE) << name << " is not writable";
    }
    EXPECT_EQ(exported, (std::set<std::string>{"ImportTable", "Linkage"}));
}

TEST_P(ModuleBinary, ImportsOnlyWindowsSystemLibraries) {
    const std::set<std::string> allowed = {"KERNEL32.DLL", "USER32.DLL", "WINMM.DLL", "MSVCRT.DLL"};
    const auto& dir = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    // A module that imports nothing passes, delay imports included, as the test ends here.
    if (!dir.VirtualAddress) return;
    for (auto* imp = reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(base + dir.VirtualAddress); imp->Name; ++imp) {
        std::string name = reinterpret_cast<const char*>(base + imp->Name);
        // The case of a library's name in the import table varies, while the allowed names are in
        // capitals.
        std::transform(name.begin(), name.end(), name.begin(), ::toupper);
        EXPECT_TRUE(allowed.count(name)) << "imports " << name;
    }
    // Delay-loaded libraries have a directory of their own, which the loop above does not walk.
    EXPECT_EQ(nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_DELAY_IMPORT].VirtualAddress, 0u);
}

// No C runtime start-up runs in a module, so a record left to a constructor
// would load as zeros. The link ends the code section with the constructor
// list and then the destructor list, each -1, its entries, 0: both must be
// empty. No section of start-up or thread-local data, and no TLS directory
// (its callbacks would run code at load).
TEST_P(ModuleBinary, CarriesNoConstructors) {
    const IMAGE_SECTION_HEADER* code = nullptr;
    const IMAGE_SECTION_HEADER* s = IMAGE_FIRST_SECTION(nt);
    for (int i = 0; i < nt->FileHeader.NumberOfSections; ++i, ++s) {
        // A section name fills up to 8 bytes and has no terminating zero when it uses all of them.
        std::string name(reinterpret_cast<const char*>(s->Name), strnlen(reinterpret_cast<const char*>(s->Name), 8));
        if (name == ".text") code = s;
        // Compares the beginning of the name only, so a suffix after a listed name does not hide
        // the section.
        for (const char* start_up : {".ctors", ".dtors", ".init_array", ".fini_array", ".CRT", ".tls"})
            EXPECT_NE(name.rfind(start_up, 0), 0u) << "section " << name;
    }
    ASSERT_NE(code, nullptr);
    ASSERT_GE(code->Misc.VirtualSize, 16u);
    // VirtualSize is used because the raw size is rounded up to the file alignment, and padding
    // would then stand where the lists are sought.
    const uint8_t* end = base + code->VirtualAddress + code->Misc.VirtualSize;
    const uint32_t* lists = reinterpret_cast<const uint32_t*>(end - 16);
    // Two empty lists make these four words. One constructor would give -1, its address, 0, -1, 0,
    // whose last four words begin with the address; one destructor would put its address third.
    EXPECT_EQ(std::vector<uint32_t>(lists, lists + 4), (std::vector<uint32_t>{0xFFFFFFFF, 0, 0xFFFFFFFF, 0}))
        << "the constructor and destructor lists that end the code are not empty";
    EXPECT_EQ(nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_TLS].VirtualAddress, 0u);
}

TEST_P(ModuleBinary, CarriesItsBitmapsUncompressed) {
    HMODULE module = loaded.module->handle();
    for (const ExpectedBitmap& expected : GetParam().bitmaps) {
        SCOPED_TRACE("bitmap " + std::to_string(expected.id));
        // Resource type 2 is RT_BITMAP. Such a resource starts at the info header, without the
        // file header of a .bmp file.
        HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(expected.id), MAKEINTRESOURCEA(2));
        ASSERT_NE(found, nullptr);
        auto* info = static_cast<const BITMAPINFOHEADER*>(LockResource(LoadResource(module, found)));
        EXPECT_EQ(info->biWidth, expected.width);
        // The sign counts: a negative height means rows stored from the top down.
        EXPECT_EQ(info->biHeight, expected.height);
        EXPECT_EQ(info->biBitCount, expected.bits);
        EXPECT_EQ(info->biCompression, DWORD(BI_RGB));
        // With 8 bits a colour count of 0 stands for the full 256, so both forms describe the same
        // palette.
        if (expected.bits == 8) {
            EXPECT_TRUE(info->biClrUsed == 0 || info->biClrUsed == 256);
        }
    }
}

TEST_P(ModuleBinary, CarriesAVersionResourceNamingTheModule) {
    HMODULE module = loaded.module->handle();
    // Resource type 16 is RT_VERSION, and a version resource has the id 1.
    HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(1), MAKEINTRESOURCEA(16));
    ASSERT_NE(found, nullptr);
    auto* data = static_cast<const char*>(LockResource(LoadResource(module, found)));
    // The size is given because the data is full of zero bytes, at which a plain C string would
    // end.
    std::string bytes(data, SizeofResource(module, found));
    std::string wide;
    // Version strings are UTF-16, so each ASCII character gets a zero byte after it: "F" is sought
    // as 46 00. The name may stand anywhere in the resource.
    for (char c : std::string(GetParam().deliverable) + ".gau") wide += std::string{c, '\0'};
    EXPECT_NE(bytes.find(wide), std::string::npos);
}

}  // namespace test
