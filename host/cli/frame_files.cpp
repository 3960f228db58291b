#include "frame_files.h"

#include <windows.h>

#include <algorithm>
#include <cctype>
#include <cstring>

#include "png_file.h"

namespace {

// frame-<digits>.png, as this program names frames; nothing else is removed.
bool IsFrameFile(const char* name) {
    size_t length = std::strlen(name);
    if (length <= 10 || std::strncmp(name, "frame-", 6) != 0 || lstrcmpiA(name + length - 4, ".png") != 0) return false;
    for (size_t i = 6; i < length - 4; ++i)
        if (!std::isdigit(static_cast<unsigned char>(name[i]))) return false;
    return true;
}

}  // namespace

bool FrameFiles::Open(const std::string& folder, int frames, std::string* error) {
    folder_ = folder;
    digits_ = std::max<int>(4, int(std::to_string(frames).size()));
    written_ = 0;
    DWORD attributes = GetFileAttributesA(folder.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        if (!CreateDirectoryA(folder.c_str(), nullptr)) {
            *error = folder + ": the folder for the frames cannot be made (error " + std::to_string(GetLastError()) + ")";
            return false;
        }
        return true;
    }
    if (!(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        *error = folder + ": is a file, not a folder for the frames";
        return false;
    }
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((folder + "\\frame-*.png").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return true;
    do {
        if (IsFrameFile(found.cFileName)) DeleteFileA((folder + "\\" + found.cFileName).c_str());
    } while (FindNextFileA(search, &found));
    FindClose(search);
    return true;
}

bool FrameFiles::Write(const host::Canvas& canvas, std::string* error) {
    std::string number = std::to_string(written_ + 1);
    number.insert(0, size_t(std::max(0, digits_ - int(number.size()))), '0');
    if (!host::WritePng(canvas, folder_ + "/frame-" + number + ".png", error)) return false;
    ++written_;
    return true;
}
