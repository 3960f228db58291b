/*
 * Asks Windows for the running program's own path and cuts it to the folder, or "." when that is
 * empty.
 */
#include "executable_folder.h"

#include <windows.h>

#include "path_names.h"
#include "wide_text.h"

namespace host {

std::string ExecutableFolder() {
    wchar_t path[MAX_PATH];
    DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::string folder = FolderOf(Utf8(std::wstring(path, length)));
    return folder.empty() ? "." : folder;
}

}  // namespace host
