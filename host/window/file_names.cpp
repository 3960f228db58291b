/*
 * Compares paths by their full form and names files that go beside an input.
 */
#include "file_names.h"

#include "file_system.h"
#include "path_names.h"

namespace panelwindow {

bool SameFile(const std::string& a, const std::string& b) {
    return host::SameFileName(host::FullPath(a), host::FullPath(b));
}

std::string Beside(const std::string& input, const std::string& extension) {
    std::string name = host::FileName(input);
    // A leading dot belongs to the name: ".cfg" gives ".cfg.log", but "a.b.ini" gives "a.b.log".
    size_t dot = name.rfind('.');
    return input.substr(0, input.size() - name.size()) + name.substr(0, dot == 0 ? name.size() : dot) + extension;
}

}  // namespace panelwindow
