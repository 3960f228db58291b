// A file of one test's own: named for this process and this call, so that no
// test meets a file that another run, or a Wine process of an earlier child
// that is still closing, may hold. Removed when the test is done with it.
#pragma once

#include <windows.h>

#include <fstream>
#include <string>

namespace test {

class ScratchFile {
public:
    // Names the file (in the current folder) without making it.
    ScratchFile(const std::string& stem, const std::string& extension) {
        static int made = 0;
        path_ = stem + "-" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(++made) + extension;
    }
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

}  // namespace test
