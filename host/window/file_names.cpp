#include "file_names.h"

#include <windows.h>

namespace panelwindow {

bool SameFile(const std::string& a, const std::string& b) {
    char full_a[MAX_PATH], full_b[MAX_PATH];
    if (!GetFullPathNameA(a.c_str(), MAX_PATH, full_a, nullptr) || !GetFullPathNameA(b.c_str(), MAX_PATH, full_b, nullptr))
        return a == b;
    return lstrcmpiA(full_a, full_b) == 0;
}

}  // namespace panelwindow
