/*
 * Writes the frames of a run into one folder under rising numbers. Open comes first: it sets the
 * folder and the width of the numbers, and zeroes the count that Write numbers from and Progress
 * reports. Write is then called once per frame, in order, and Progress as often as the caller
 * likes, since it holds itself to one message a second.
 */
#include "frame_files.h"

#include <windows.h>

#include <algorithm>

#include "png_file.h"
#include "wide_text.h"

namespace {

// frame-<digits>.png, as this program names frames; nothing else is removed.
bool IsFrameFile(const std::wstring& name) {
    // The search pattern also finds names such as frame-old.png, which must not be deleted.
    // "frame-" and ".png" take ten characters, so a longer name has at least one left to be a
    // digit.
    size_t length = name.size();
    if (length <= 10 || name.compare(0, 6, L"frame-") != 0 || lstrcmpiW(name.c_str() + length - 4, L".png") != 0)
        return false;
    return std::all_of(name.begin() + 6, name.end() - 4, [](wchar_t c) { return c >= L'0' && c <= L'9'; });
}

// Why the folder could not be made, in words rather than a number.
std::string WhyNotMade(DWORD error) {
    switch (error) {
    case ERROR_ALREADY_EXISTS:
    case ERROR_FILE_EXISTS: return "something that is not a folder (a file or a device) has that name; give a folder";
    case ERROR_PATH_NOT_FOUND: return "the folder it would be made in does not exist";
    case ERROR_ACCESS_DENIED: return "there is no permission to make it";
    default: return "error " + std::to_string(error);
    }
}

}  // namespace

host::Status FrameFiles::Open(const std::string& folder, int frames) {
    folder_ = folder;
    frames_ = frames;
    // One width for the whole run keeps the order of names the order of frames: 12000 frames start
    // at frame-00001.png.
    digits_ = std::max<int>(4, int(std::to_string(frames).size()));
    written_ = 0;
    last_told_ = std::chrono::steady_clock::now();
    std::wstring wide = host::Wide(folder);
    DWORD attributes = GetFileAttributesW(wide.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        // Makes the last folder of the path only; a missing parent is an error.
        if (!CreateDirectoryW(wide.c_str(), nullptr))
            return host::Failure(folder + ": the folder for the frames cannot be made: " + WhyNotMade(GetLastError()));
        return {};
    }
    if (!(attributes & FILE_ATTRIBUTE_DIRECTORY))
        return host::Failure(folder + ": is a file, not a folder for the frames");
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((wide + L"\\frame-*.png").c_str(), &found);
    // No match is the usual case of a folder without old frames, not a failure.
    if (search == INVALID_HANDLE_VALUE) return {};
    do {
        if (IsFrameFile(found.cFileName)) DeleteFileW((wide + L"\\" + found.cFileName).c_str());
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return {};
}

host::Status FrameFiles::Write(const host::Canvas& canvas) {
    std::string number = std::to_string(written_ + 1);
    // With four digits, 12 becomes 0012. The max keeps a number wider than that from giving a
    // negative count, which size_t would turn into a huge one.
    number.insert(0, size_t(std::max(0, digits_ - int(number.size()))), '0');
    host::Status written = host::WritePng(canvas, folder_ + "/frame-" + number + ".png");
    if (!written) return written;
    // Counted only once written, so after a failure the next call takes the same number again.
    ++written_;
    return {};
}

std::string FrameFiles::Progress() {
    auto now = std::chrono::steady_clock::now();
    if (now - last_told_ < std::chrono::seconds(1)) return {};
    last_told_ = now;
    return "frame " + std::to_string(written_) + " of " + std::to_string(frames_) + " written to " + folder_;
}
