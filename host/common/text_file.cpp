#include "text_file.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace host {

Result<std::string> ReadTextFile(const std::string& path) {
    // The path is UTF-8, whatever the system's own code page.
    std::ifstream file(std::filesystem::path(std::u8string(path.begin(), path.end())), std::ios::binary);
    if (!file) return Failure(path + ": cannot be read: " + std::strerror(errno));
    std::stringstream whole;
    whole << file.rdbuf();
    return whole.str();
}

}  // namespace host
