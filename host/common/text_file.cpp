#include "text_file.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

namespace host {

bool ReadTextFile(const std::string& path, std::string* text, std::string* error) {
    std::ifstream file(path, std::ios::binary);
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
