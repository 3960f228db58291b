#include "rebuild_watch.h"

#include <windows.h>

namespace panelwindow {

FileStamp StampOf(const std::string& path) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data)) return {};
    return {true, uint64_t(data.ftLastWriteTime.dwHighDateTime) << 32 | data.ftLastWriteTime.dwLowDateTime,
            uint64_t(data.nFileSizeHigh) << 32 | data.nFileSizeLow};
}

}  // namespace panelwindow
