/*
 * Splits paths at their last slash of either kind, by text alone and without asking the file
 * system.
 */
#include "path_names.h"

#include <algorithm>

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

bool HasExtension(const std::string& path, const std::string& extension) {
    // The path must be longer than the extension, so ".png" alone is refused and the end()
    // subtraction below stays inside the string.
    if (path.size() <= extension.size()) return false;
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    return std::equal(extension.begin(), extension.end(), path.end() - extension.size(),
                      [&](char a, char b) { return lower(a) == lower(b); });
}

}  // namespace host
