// A module's file mapped and bound as the system's loader binds a DLL, but
// with none of the module's code run by the loader. The system holds its
// loader lock while an entry point runs, and every thread start, every later
// load and the process's end wait for that lock: a thread stopped inside an
// entry point that hangs would hold them all up for good. So the host maps
// the file, binds its imports itself, and runs its start-up (TLS callbacks,
// then the entry point) on the guard's thread, as it makes any other call.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "result.h"

namespace host {

class BoundModule {
public:
    // Maps the file at `full_path` and binds its imports, each to what the
    // DLL that exports it gives, or to the host's own stand-in
    // (import_stand_ins.h). Or why not: not a 32-bit DLL, a DLL it needs that
    // is missing ("needs FOO.dll, which was not found"), an import that DLL
    // does not export.
    Status Map(const std::string& full_path);

    HMODULE handle() const { return handle_; }
    // This mapping bound the module: its start-up is the caller's to run.
    // false when the module was already loaded, and so started.
    bool first() const { return first_; }
    // The start-up the caller ran succeeded: a later mapping of the module
    // while this one holds it shares it. Until then, one is refused.
    void Started();
    // Releasing this mapping unloads the module: its detach is the caller's
    // to run first.
    bool last() const;
    // Lets go of the module and of the DLLs it needed. A module that may
    // still have a thread inside it (a stopped gauge) is never released.
    void Release();

    // The start-up or the end of a module, as the loader would run it: the
    // TLS callbacks, then the entry point, with `reason`. Module code: run
    // it under the guard. The entry point's answer (TRUE without one).
    static BOOL RunEntry(HMODULE module, DWORD reason);

private:
    HMODULE handle_ = nullptr;
    std::vector<HMODULE> dependencies_;
    bool first_ = false;
    bool ours_ = false;  // mapped here rather than loaded by the system's loader
};

}  // namespace host
