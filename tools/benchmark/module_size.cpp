/*
 * Takes a module file's size from its attributes, then loads it as data and has a resource
 * enumeration add up its bitmaps through a callback.
 */
#include "module_size.h"

#include <windows.h>

#include "wide_text.h"

namespace bench {

namespace {

// total carries the address of a uint64_t sum; returning TRUE keeps the enumeration going past the
// first bitmap.
BOOL CALLBACK AddBitmap(HMODULE module, LPCSTR type, LPSTR name, LONG_PTR total) {
    if (HRSRC resource = FindResourceA(module, name, type))
        *reinterpret_cast<uint64_t*>(total) += SizeofResource(module, resource);
    return TRUE;
}

}  // namespace

host::Result<ModuleSize> MeasureModule(const std::string& path) {
    WIN32_FILE_ATTRIBUTE_DATA attributes;
    if (!GetFileAttributesExW(host::Wide(path).c_str(), GetFileExInfoStandard, &attributes))
        return host::Failure(path + ": cannot be read (error " + std::to_string(GetLastError()) + ")");
    ModuleSize size{.file = uint64_t(attributes.nFileSizeHigh) << 32 | attributes.nFileSizeLow};
    // As data only: nothing of the module runs.
    HMODULE module = LoadLibraryExW(host::Wide(path).c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    if (!module)
        return host::Failure(path + ": cannot be loaded as data (error " + std::to_string(GetLastError()) + ")");
    // Without bitmaps the callback never runs, so the sum stays 0 and the whole file counts as the
    // rest.
    EnumResourceNamesA(module, MAKEINTRESOURCEA(2), AddBitmap, reinterpret_cast<LONG_PTR>(&size.bitmaps));
    FreeLibrary(module);
    return size;
}

}  // namespace bench
