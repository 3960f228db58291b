#include "text_file.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace host {

bool ReadTextFile(const std::string& path, std::string* text, std::string* error) {
    // The path is UTF-8, whatever the system's own code page.
    std::ifstream file(std::filesystem::path(std::u8string(path.begin(), path.end())), std::ios::binary);
    if (!file) {
        *error = path + ": cannot be read: " + std::strerror(errno);
        return false;
    }
    std::stringstream whole;
    whole << file.rdbuf();
    *text = whole.str();
    return true;
}

}  // namespace host
