// Files and folders of one test's own, in the current folder unless another
// is given: named so that no other run, nor a Wine process of an earlier
// child that is still closing, may hold them (UniqueName), and removed when
// the test is done with them. Names are UTF-8, in any script.
#pragma once

#include <windows.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tool_run.h"

namespace test {

class ScratchFile {
public:
    // Names the file (in the current folder) without making it.
    ScratchFile(const std::string& stem, const std::string& extension) : path_(UniqueName(stem, extension)) {}
    // Names it and writes the text into it, bytes as given.
    ScratchFile(const std::string& stem, const std::string& extension, const std::string& text)
        : ScratchFile(stem, extension) {
        std::ofstream(std::filesystem::path(host::Wide(path_)), std::ios::binary) << text;
    }
    ~ScratchFile() { DeleteFileW(host::Wide(path_).c_str()); }
    ScratchFile(const ScratchFile&) = delete;
    ScratchFile& operator=(const ScratchFile&) = delete;

    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// A file's bytes, named in UTF-8; "" when there is none.
inline std::string FileBytes(const std::string& path) {
    std::ifstream in(std::filesystem::path(host::Wide(path)), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A folder made at once, removed with the files in it.
class ScratchFolder {
public:
    // In `parent` (ending in a separator), or in the current folder.
    explicit ScratchFolder(const std::string& stem, const std::string& parent = "")
        : path_(parent + UniqueName(stem)), made_(CreateDirectoryW(host::Wide(path_).c_str(), nullptr)) {}
    ~ScratchFolder() {
        std::wstring folder = host::Wide(path_);
        WIN32_FIND_DATAW found;
        HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &found);
        if (search != INVALID_HANDLE_VALUE) {
            do DeleteFileW((folder + L"\\" + found.cFileName).c_str());
            while (FindNextFileW(search, &found));
            FindClose(search);
        }
        RemoveDirectoryW(folder.c_str());
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::string& path() const { return path_; }
    bool made() const { return made_; }

private:
    std::string path_;
    bool made_;
};

}  // namespace test
