// Counts the module's calls of system routines that can block: sleeping,
// waiting, file and registry access, message boxes. Each such import in the
// module's import table is pointed at a small counting stub that then jumps
// to the routine itself, so the module sees no difference.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

namespace host {

class ImportWatch {
public:
    // Patches the module's imports; a module may be watched once.
    void Watch(HMODULE module);
    // How often each watched import has been called so far, in Names() order.
    std::vector<uint32_t> Counts() const;
    const std::vector<std::string>& Names() const { return names_; }

private:
    struct Stub;
    std::vector<Stub*> stubs_;
    std::vector<std::string> names_;
};

// Whether a system routine of that name can block the calling thread.
bool Blocks(const char* routine);

}  // namespace host
