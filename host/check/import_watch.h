// Watches the system routines a module calls, from the moment it is bound:
// every import, and every routine it finds with GetProcAddress, passes
// through here (the host's import observer). A routine that can block
// (sleeping, waiting, file and registry access, message boxes) is bound to a
// small stub that notes the call and then jumps to the routine itself, so
// that the module sees no difference; the routines that start and end
// threads, set timers and add exception handlers, to the stand-ins of
// Leftovers.
#pragma once

#include <windows.h>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "call_guard.h"
#include "import_stand_ins.h"
#include "leftovers.h"

namespace host {

class ImportWatch : public ImportObserver {
public:
    // Watches the modules bound from now on; one at a time.
    ImportWatch();
    ~ImportWatch() override;
    ImportWatch(const ImportWatch&) = delete;
    ImportWatch& operator=(const ImportWatch&) = delete;

    const void* Bind(const char* name, const void* bound, const void* caller) override;

    // Notes the blocking calls made on that guard's thread from now on; null stops.
    void Follow(const CallGuard* guard) { guard_ = guard; }

    // A blocking routine the module can reach: in its import table (no
    // caller), or found with GetProcAddress, called at `caller`.
    struct Reach {
        std::string routine;
        const void* caller = nullptr;
    };
    std::vector<Reach> BlockingReach() const;

    // A call of the module's that breaks a rule: a blocking routine called on
    // the guard's thread, or a thread the module did not start ended.
    struct Call {
        enum Kind { kBlocking, kEndsThread } kind;
        std::string what;  // "called Sleep, which can block"
        const void* caller = nullptr;
        uintptr_t stack = 0;  // where on its thread's stack, to tell the call it was made in
        DWORD thread = 0;
        std::string routine;  // the blocking routine called
    };
    // Those made since the last time.
    std::vector<Call> TakeCalls();

    Leftovers& leftovers() { return leftovers_; }

    // For the stubs: a blocking routine called, with the return address where `at_return` points.
    void Blocked(const char* routine, void* const* at_return);

private:
    Leftovers leftovers_;
    std::atomic<const CallGuard*> guard_{nullptr};
    mutable std::mutex mutex_;
    std::vector<Reach> reach_;
    std::vector<Call> calls_;
};

// Whether a system routine of that name can block the calling thread.
bool Blocks(const char* routine);

}  // namespace host
