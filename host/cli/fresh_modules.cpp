/*
 * Tells whether a module may be loaded for a run, by refusing one that the process already holds
 * and that this object has not let through before. It must be asked before the load, or it would
 * find the very module it is asked about.
 */
#include "fresh_modules.h"

#include <windows.h>

#include <algorithm>

#include "wide_text.h"

host::Status FreshModules::Check(const std::string& module_file) {
    wchar_t full[MAX_PATH];
    DWORD length = GetFullPathNameW(host::Wide(module_file).c_str(), MAX_PATH, full, nullptr);
    if (!length || length >= MAX_PATH) return {};  // too long to be loaded at all: the load says so
    // Full paths compared without regard to case let two spellings of one file match.
    auto same = [&](const std::wstring& path) { return lstrcmpiW(path.c_str(), full) == 0; };
    if (std::any_of(loaded_here_.begin(), loaded_here_.end(), same)) return {};
    // Only looks the module up and takes no reference, so there is nothing to free.
    if (GetModuleHandleW(full))
        return host::Failure(module_file +
                             ": loaded already: an earlier run of the batch stopped it, and a stopped module stays "
                             "loaded, so it cannot start afresh in this process");
    loaded_here_.push_back(full);
    return {};
}
