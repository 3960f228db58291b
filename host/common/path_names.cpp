#include "path_names.h"

namespace host {

namespace {

size_t LastSlash(const std::string& path) { return path.find_last_of("/\\"); }

}  // namespace

std::string FileName(const std::string& path) {
    size_t slash = LastSlash(path);
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string FolderOf(const std::string& path) {
    size_t slash = LastSlash(path);
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

}  // namespace host
