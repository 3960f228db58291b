// What a module starts that outlives the call it was started in: threads,
// timers and exception handlers, each noted as the module makes it, through
// stand-ins bound in place of the routines that make and undo them; and the
// calls that end a thread the module did not start. After the module's
// unload, whatever it left is named and ended before its code is unmapped,
// so that none of it runs on in the checker.
#pragma once

#include <windows.h>

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "import_stand_ins.h"

namespace host {

class Leftovers {
public:
    // Notes the module's threads, timers and handlers from now; one at a time.
    Leftovers();
    // Ends what Settle has not.
    ~Leftovers();
    Leftovers(const Leftovers&) = delete;
    Leftovers& operator=(const Leftovers&) = delete;

    // The stand-in for the routine of that name, which ends in `bound`;
    // null for a routine not watched here.
    static const void* StandIn(const char* name, const void* bound);

    // Keeps the module mapped until Settle, so that what it leaves behind
    // still runs in mapped code until it is ended.
    void Hold(HMODULE module);

    // One thing the module left: "a thread it started at X.gau+0x1234
    // (CreateThread) still runs", with where in the module it was made.
    struct Left {
        const char* rule;  // "thread left", "timer left", "handler left"
        std::string what;
        std::optional<uint32_t> made_at_offset;  // where in the module it was made
    };
    // Once the module is unloaded: what it left running or in place, all of
    // it ended; then the module is let go.
    std::vector<Left> Settle();

    // A call that ends, or would end, a thread the module did not start.
    struct EndingCall {
        std::string what;  // "called TerminateThread on a thread of the host's"
        const void* caller = nullptr;
        uintptr_t stack = 0;  // where on its thread's stack, to tell the call it was made in
        DWORD thread = 0;
    };
    std::vector<EndingCall> TakeEndingCalls();

    // For the stand-ins.
    struct Thread {
        HANDLE handle;  // our own, whatever the module does with its
        DWORD id;
        const void* made_at;
        std::string routine;
    };
    struct Timer {
        enum Kind { kQueue, kMultimedia, kWindow } kind;
        HANDLE queue;
        uintptr_t id;  // the queue timer's handle, the multimedia timer's or the window timer's id
        HWND window;
        const void* made_at;
        std::string routine;
    };
    struct Handler {
        enum Kind { kVectoredException, kVectoredContinue, kUnhandledFilter } kind;
        void* handle;  // what the adding call returned; the filter set
        const void* made_at;
        std::string routine;
        void* previous_filter;
    };
    void Started(Thread thread);
    void Set(Timer timer);
    void Added(Handler handler);
    bool OwnThread(DWORD id);
    void Ended(EndingCall call);
    template <typename Match>
    void RemoveTimers(Match match) {
        std::lock_guard lock(mutex_);
        std::erase_if(timers_, match);
    }
    void RemoveHandler(Handler::Kind kind, void* handle);

private:
    std::mutex mutex_;
    HMODULE held_ = nullptr;
    std::vector<Thread> threads_;
    std::vector<Timer> timers_;
    std::vector<Handler> handlers_;
    std::vector<EndingCall> ending_;
};

// What a module leaves behind, watched from its loading on through an
// import observer of its own, for a host that has no other (a runner, the
// runs --describe makes); gaugecheck's import watch holds a Leftovers of its
// own beside its other watching. Made before the module loads.
class LeftoversWatch : public ImportObserver {
public:
    LeftoversWatch() { SetImportObserver(this); }
    ~LeftoversWatch() override { SetImportObserver(nullptr); }
    LeftoversWatch(const LeftoversWatch&) = delete;
    LeftoversWatch& operator=(const LeftoversWatch&) = delete;

    Leftovers& leftovers() { return leftovers_; }
    const void* Bind(const char* name, const void* bound, const void*) override {
        const void* stand_in = Leftovers::StandIn(name, bound);
        return stand_in ? stand_in : bound;
    }

private:
    Leftovers leftovers_;
};

}  // namespace host
