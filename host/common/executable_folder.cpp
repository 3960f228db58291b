#include "executable_folder.h"

#include <windows.h>

#include "path_names.h"

namespace host {

std::string ExecutableFolder() {
    char path[MAX_PATH];
    DWORD length = GetModuleFileNameA(nullptr, path, sizeof path);
    std::string folder = FolderOf(std::string(path, length));
    return folder.empty() ? "." : folder;
}

}  // namespace host
