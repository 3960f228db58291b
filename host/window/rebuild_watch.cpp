/*
 * Reads a file's write time and size in one attribute query, without opening it.
 */
#include "rebuild_watch.h"

#include <windows.h>

#include "wide_text.h"

namespace panelwindow {

FileStamp StampOf(const std::string& path) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    // The default stamp has exists false, which Ready never accepts.
    if (!GetFileAttributesExW(host::Wide(path).c_str(), GetFileExInfoStandard, &data)) return {};
    return {true, uint64_t(data.ftLastWriteTime.dwHighDateTime) << 32 | data.ftLastWriteTime.dwLowDateTime,
            uint64_t(data.nFileSizeHigh) << 32 | data.nFileSizeLow};
}

}  // namespace panelwindow
