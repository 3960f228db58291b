#include "fresh_modules.h"

#include <windows.h>

#include <algorithm>

std::string FreshModules::Check(const std::string& module_file) {
    char full[MAX_PATH];
    DWORD length = GetFullPathNameA(module_file.c_str(), sizeof full, full, nullptr);
    if (!length || length >= sizeof full) return {};  // too long to be loaded at all: the load says so
    auto same = [&](const std::string& path) { return lstrcmpiA(path.c_str(), full) == 0; };
    if (std::any_of(loaded_here_.begin(), loaded_here_.end(), same)) return {};
    if (GetModuleHandleA(full))
        return module_file + ": loaded already: an earlier run of the batch stopped it, and a stopped module stays "
                             "loaded, so it cannot start afresh in this process";
    loaded_here_.push_back(full);
    return {};
}
