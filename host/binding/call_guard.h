// Every call the host makes into a module goes through here, so that a gauge
// under development cannot take the host down with it. The calls run on a
// thread of the guard's own while the host waits: a fault inside one (an
// access violation, a divide error, an illegal instruction, a stack
// overflow) jumps back to where the call began, and a call that does not
// return within the time limit leaves its thread behind, suspended for good,
// and a fresh thread takes the next call. Either way the caller learns why,
// and the host's own thread, stack and x87/SSE state are untouched.
#pragma once

#include <windows.h>

#include <atomic>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "probed_call.h"
#include "result.h"

namespace host {

// The header's routines of the first generation, as a call site names them.
enum class Routine : int32_t { kInstall, kInitialize, kUpdate, kGenerate, kDraw, kQuery, kKill };
// "update routine".
const char* RoutineName(Routine routine);

// What the host was calling: a routine of the header, the gauge callback with
// a service number, an element's callback or a mouse area's function. Plain
// numbers only, copied as they are: a runner publishes the call it is in for
// the host to name should the runner never come back.
struct CallSite {
    enum Kind : int32_t { kEntryPoint, kRoutine, kGaugeCallback, kElementCallback, kMouseFunction };
    Kind kind = kRoutine;
    Routine routine = Routine::kUpdate;  // kRoutine
    int32_t number = 0;                  // kGaugeCallback: the service; kMouseFunction: list position (parent 0)
    int32_t element = -1;                // kElementCallback: its number as --describe gives it, -1 if unknown
    uint32_t element_kind = 0;           // kElementCallback
    int32_t box[4] = {};                 // kMouseFunction: the area's box x, y, width, height
};

// What the guard's thread is calling now, kept where a watcher can read it:
// in the guard, or on the board a runner shares with the host, which names
// the call should the runner never answer. 32-bit words only: a 64-bit one
// would go through the x87 unit, which a gauge may leave full.
struct CallActivity {
    static constexpr int kDeepestSites = 16;
    volatile LONG depth;      // calls in progress, outermost first; 0 when none runs
    volatile LONG in_module;  // 1 while the module's own code runs, 0 in host code
    volatile LONG started;    // GetTickCount() when the outermost call began
    // Changes as every outermost call begins and ends: a watcher that sees it
    // stand still for the hang limit knows nothing returned.
    volatile LONG turns;
    CallSite sites[kDeepestSites];
    // While the module is inside one of the host's services (from the
    // innermost call): where in the module it called it, 0 when it is in
    // none, and the service's position in the services table. A fault there
    // is the service's, on what the module handed it, not the module's.
    volatile LONG service_caller;
    volatile LONG service;
};

constexpr double kDefaultHangSeconds = 5.0;

class CallGuard {
public:
    explicit CallGuard(double hang_seconds = kDefaultHangSeconds);
    ~CallGuard();
    CallGuard(const CallGuard&) = delete;
    CallGuard& operator=(const CallGuard&) = delete;

    // A call still running in the module after this long is a hang.
    void set_hang_seconds(double seconds) { hang_milliseconds_ = seconds > 0 ? uint64_t(seconds * 1000) : 1; }
    double hang_seconds() const { return hang_milliseconds_ / 1000.0; }

    // Runs `work` on the guard's thread with the caller's floating-point
    // settings and waits for it. Work that runs host code and calls into a
    // module through Call is one unit: a fault or hang anywhere in it ends it.
    // Already on the guard's thread (a host service the module called, say),
    // the work simply runs. Done, or an error saying what happened, where and
    // in which call: of the kind kGaugeStopped for the module's fault or
    // hang; a C++ exception thrown by host code in the work ends the work
    // too, and comes back as an error of the plain kind.
    template <typename Work>
    Status Run(Work&& work) {
        return RunErased([](void* w) { (*static_cast<std::remove_reference_t<Work>*>(w))(); }, &work);
    }

    // One call into a module, made inside Run (on the guard's thread):
    // recorded so that a report can say what was being called.
    template <typename Fn>
    auto Call(const CallSite& site, Fn&& fn) -> decltype(fn()) {
        SiteScope scope(*this, site);
        return fn();
    }

    // The module's function itself, called inside Call: directly, or through
    // the probe's thunk while a probe listens.
    template <typename Result, typename... Args>
    Result Invoke(Result(__stdcall* function)(Args...), std::type_identity_t<Args>... arguments) {
        if (!probe_) return function(arguments...);
        ProbedCall call{.function = reinterpret_cast<const void*>(function),
                        .returns_real = std::is_floating_point_v<Result>};
        RunProbed(call, {Word(arguments)...});
        if constexpr (std::is_floating_point_v<Result>)
            return Result(call.result_real);
        else if constexpr (!std::is_void_v<Result>)
            return Result(call.result_word);
    }

    // Every module call made through Invoke is shown to the probe; null stops it.
    void set_probe(CallProbe* probe) { probe_ = probe; }

    // Long work of the host's own says it goes on, to whoever watches the activity.
    void NoteProgress() { InterlockedIncrement(&activity_->turns); }

    // From now on the calls in progress are kept at `where` (a board shared
    // with another process, say); set before any call is made.
    void PublishActivityAt(CallActivity* where) { activity_ = where ? where : &own_activity_; }
    // The same for every guard made from now on.
    static void PublishEveryActivityAt(CallActivity* where);
    const CallActivity& activity() const { return *activity_; }

    // Host code that a module called (a service, the sound hook): a hang is
    // never declared while it runs, since host code does not hang. A service
    // is named by its position in the services table and the place in the
    // module that called it, so that a fault in it names the service.
    class HostScope {
    public:
        explicit HostScope(CallGuard* guard, int service = -1, const void* caller = nullptr);
        ~HostScope();

    private:
        CallGuard* guard_;
        bool was_in_module_;
        LONG was_service_caller_ = 0, was_service_ = 0;
    };

    bool OnGuardThread() const { return GetCurrentThreadId() == thread_id_.load(); }

    // The time-stamp cycles, in units of 1024, the host and the guard's
    // thread have spent watching for each other since the guard was made:
    // what waiting costs a processor beyond the calls' own work. 32 bits: a
    // 64-bit atomic goes through the x87 unit, which a gauge may leave full.
    uint32_t spun_kilocycles() const { return spun_kilocycles_; }

    // Ends the call running on the guard's thread as a fault would: `what`
    // the module did ("called abort"), at `caller`, its place in the module.
    [[noreturn]] void EndCall(const std::string& what, const void* caller);

private:
    struct Request;
    class SiteScope {
    public:
        SiteScope(CallGuard& guard, const CallSite& site);
        ~SiteScope();

    private:
        CallGuard& guard_;
        bool was_in_module_;
        LONG was_service_caller_, was_service_;
    };

    Status RunErased(void (*work)(void*), void* context);
    template <typename T>
    static uint32_t Word(T value) {
        if constexpr (std::is_pointer_v<T> || std::is_null_pointer_v<T>)
            return uint32_t(uintptr_t(value));
        else
            return uint32_t(value);
    }
    void RunProbed(ProbedCall& call, std::initializer_list<uint32_t> arguments);
    bool StartThread();  // false when the system will not make the thread
    static DWORD WINAPI ThreadMain(void* parameter);
    void Execute(Request& request);
    Status WaitForCompletion(LONG target);  // an error when the call hung
    std::string DescribeSites() const;
    void ResetCallState();
    void ParkIfAbandoned();

    uint64_t hang_milliseconds_;
    CallProbe* probe_ = nullptr;
    HANDLE thread_ = nullptr;
    std::atomic<DWORD> thread_id_{0};
    std::vector<HANDLE> abandoned_;  // suspended or parked for good; ended with the guard

    // Handed between the host's thread and the guard's: a request is posted
    // by raising `posted_`, and done when `done_` reaches it.
    Request* request_ = nullptr;
    volatile LONG posted_ = 0;
    volatile LONG done_ = 0;
    volatile bool quit_ = false;
    // What the last hand-over took, in time-stamp cycles, for the next wait
    // on either side to judge whether to spin: the guard's thread's work,
    // and the host's time between two calls.
    std::atomic<uint32_t> work_cycles_{UINT32_MAX};
    std::atomic<uint32_t> gap_cycles_{UINT32_MAX};
    uint64_t last_answer_ = 0;  // when the host last had its answer
    std::atomic<uint32_t> spun_kilocycles_{0};

    // Written by the guard's thread, read by the waiting host thread.
    CallActivity own_activity_{};
    CallActivity* activity_ = &own_activity_;
    // A thread that ran too long, and the same once it has parked itself.
    std::atomic<DWORD> abandon_thread_id_{0};
    std::atomic<DWORD> parked_thread_id_{0};
    // What EndCall was told, for the landing to report.
    std::string ended_by_;
    const void* ended_at_ = nullptr;
};

// "the gauge callback, service 6": what a report says of a call.
std::string DescribeSite(const CallSite& site);
// "the update callback of element 3 (needle), called during the gauge
// callback, service 6": the calls in progress, innermost first; inside one
// of the host's services, that first ("the host's look up variable
// (services position 40), called at X.gau+0x1A2 during the gauge callback,
// service 6"), `called_at` naming the place when the caller can.
std::string DescribeCalls(const CallActivity& activity, const std::string& called_at = "");

// "KAVORN_CHT.gau+0x1234", with the function and source line when the
// module's symbol file is beside it; the bare address outside every module.
std::string DescribeAddress(const void* address);
// The offset of an address inside `module` from its load address; none outside it.
std::optional<uint32_t> OffsetIn(HMODULE module, const void* address);

// "access violation writing 0x00000000 (0xC0000005)".
std::string DescribeException(const EXCEPTION_RECORD& record);

}  // namespace host
