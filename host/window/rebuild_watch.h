// Noticing that a module file was rebuilt: its last-write time and size,
// looked at now and then, differ from those of the file that was loaded and
// have held still since the previous look, so the build is done writing it.
#pragma once

#include <cstdint>
#include <string>

namespace panelwindow {

struct FileStamp {
    bool exists = false;
    uint64_t write_time = 0;  // in the file system's ticks
    uint64_t size = 0;

    bool operator==(const FileStamp&) const = default;
};

FileStamp StampOf(const std::string& path);

class RebuildWatch {
public:
    explicit RebuildWatch(const FileStamp& loaded) : loaded_(loaded), seen_(loaded) {}

    // Whether the file as it is now is a finished rebuild, to be loaded.
    bool Ready(const FileStamp& now) {
        bool ready = now.exists && now != loaded_ && now == seen_;
        seen_ = now;
        return ready;
    }
    // The file as it was when it was taken for loading, good or not.
    void Taken(const FileStamp& stamp) { loaded_ = stamp; }

private:
    FileStamp loaded_;
    FileStamp seen_;
};

}  // namespace panelwindow
