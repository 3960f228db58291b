// Files and folders of one test's own, in the current folder unless another
// is given: named so that no other run, nor a Wine process of an earlier
// child that is still closing, may hold them (UniqueName), and removed when
// the test is done with them.
#pragma once

#include <windows.h>

#include <fstream>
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
        std::ofstream(path_, std::ios::binary) << text;
    }
    ~ScratchFile() { DeleteFileA(path_.c_str()); }
    ScratchFile(const ScratchFile&) = delete;
    ScratchFile& operator=(const ScratchFile&) = delete;

    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// A folder made at once, removed with the files in it.
class ScratchFolder {
public:
    // In `parent` (ending in a separator), or in the current folder.
    explicit ScratchFolder(const std::string& stem, const std::string& parent = "")
        : path_(parent + UniqueName(stem)), made_(CreateDirectoryA(path_.c_str(), nullptr)) {}
    ~ScratchFolder() {
        WIN32_FIND_DATAA found;
        HANDLE search = FindFirstFileA((path_ + "\\*").c_str(), &found);
        if (search != INVALID_HANDLE_VALUE) {
            do DeleteFileA((path_ + "\\" + found.cFileName).c_str());
            while (FindNextFileA(search, &found));
            FindClose(search);
        }
        RemoveDirectoryA(path_.c_str());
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
