/*
 * Works on the descriptors under stdout and stderr: duplicates of both are kept aside, the file
 * takes their place, and the destructor puts the duplicates back. Captured uses this with a
 * temporary file, redirecting inside an inner scope and reading the file only after that scope has
 * flushed and released it.
 */
#include "output_to_file.h"

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "wide_text.h"

host::Status OutputToFile::Open(const std::string& path) {
    int file = _wopen(host::Wide(path).c_str(), _O_WRONLY | _O_CREAT | _O_TRUNC, _S_IREAD | _S_IWRITE);
    if (file < 0) return host::Failure(path + ": cannot be written: " + std::strerror(errno));
    // Text still buffered belongs to the old destination, so it goes out before the descriptors
    // change beneath the streams.
    std::fflush(stdout);
    std::fflush(stderr);
    saved_output_ = _dup(_fileno(stdout));
    saved_error_ = _dup(_fileno(stderr));
    _dup2(file, _fileno(stdout));
    _dup2(file, _fileno(stderr));
    _close(file);
    return {};
}

OutputToFile::~OutputToFile() {
    // Still -1 when Open failed or was not called, so there is nothing to put back.
    if (saved_output_ < 0) return;
    std::fflush(stdout);
    std::fflush(stderr);
    _dup2(saved_output_, _fileno(stdout));
    _dup2(saved_error_, _fileno(stderr));
    _close(saved_output_);
    _close(saved_error_);
}

std::string Captured(const std::function<void()>& print) {
    wchar_t folder[MAX_PATH], path[MAX_PATH];
    if (!GetTempPathW(MAX_PATH, folder) || !GetTempFileNameW(folder, L"out", 0, path)) {
        print();  // nowhere to gather it: it shows where it goes
        return {};
    }
    {
        OutputToFile gathered;
        if (!gathered.Open(host::Utf8(path))) {
            print();
            return {};
        }
        print();
    }
    std::string text;
    {
        std::ifstream in(std::filesystem::path(path), std::ios::binary);
        text.assign(std::istreambuf_iterator<char>(in), {});
    }
    DeleteFileW(path);
    return text;
}
