#include "file_system.h"

#include <windows.h>

#include "wide_text.h"

namespace host {

namespace {

DWORD AttributesOf(const std::string& path) { return GetFileAttributesW(Wide(path).c_str()); }

}  // namespace

bool Exists(const std::string& path) { return AttributesOf(path) != INVALID_FILE_ATTRIBUTES; }

bool IsFolder(const std::string& path) {
    DWORD attributes = AttributesOf(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool SameFileName(const std::string& a, const std::string& b) {
    std::wstring wide_a = Wide(a), wide_b = Wide(b);
    return CompareStringOrdinal(wide_a.c_str(), int(wide_a.size()), wide_b.c_str(), int(wide_b.size()), TRUE) ==
           CSTR_EQUAL;
}

}  // namespace host
