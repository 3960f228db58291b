/*
 * Answers questions about paths through Windows calls, turning text wide on the way in and back
 * with Utf8 on the way out. Nothing is remembered between calls.
 */
#include "file_system.h"

#include <windows.h>

#include "wide_text.h"

namespace host {

namespace {

DWORD AttributesOf(const std::string& path) { return GetFileAttributesW(Wide(path).c_str()); }

}  // namespace

bool Exists(const std::string& path) { return AttributesOf(path) != INVALID_FILE_ATTRIBUTES; }

std::vector<std::string> FilesIn(const std::string& folder) {
    std::vector<std::string> names;
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((Wide(folder.empty() ? "." : folder) + L"\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return names;
    // The search's first call has already filled in an entry, so it is handled before the next is
    // asked for.
    do {
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) names.push_back(Utf8(found.cFileName));
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return names;
}

std::string FullPath(const std::string& path) {
    wchar_t full[MAX_PATH];
    DWORD length = GetFullPathNameW(Wide(path).c_str(), MAX_PATH, full, nullptr);
    // Zero means failure, and a path too long for the buffer returns the larger size it needs.
    return length && length < MAX_PATH ? Utf8(full) : path;
}

bool IsFolder(const std::string& path) {
    DWORD attributes = AttributesOf(path);
    // INVALID_FILE_ATTRIBUTES has every bit set and would pass the folder test by itself.
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool SameFileName(const std::string& a, const std::string& b) {
    std::wstring wide_a = Wide(a), wide_b = Wide(b);
    return CompareStringOrdinal(wide_a.c_str(), int(wide_a.size()), wide_b.c_str(), int(wide_b.size()), TRUE) ==
           CSTR_EQUAL;
}

}  // namespace host
