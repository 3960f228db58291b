#include "file_names.h"

#include <windows.h>

#include "path_names.h"
#include "wide_text.h"

namespace panelwindow {

bool SameFile(const std::string& a, const std::string& b) {
    wchar_t full_a[MAX_PATH], full_b[MAX_PATH];
    if (!GetFullPathNameW(host::Wide(a).c_str(), MAX_PATH, full_a, nullptr) ||
        !GetFullPathNameW(host::Wide(b).c_str(), MAX_PATH, full_b, nullptr))
        return a == b;
    return lstrcmpiW(full_a, full_b) == 0;
}

std::string Beside(const std::string& input, const std::string& extension) {
    std::string name = host::FileName(input);
    size_t dot = name.rfind('.');
    return input.substr(0, input.size() - name.size()) + name.substr(0, dot == 0 ? name.size() : dot) + extension;
}

}  // namespace panelwindow
