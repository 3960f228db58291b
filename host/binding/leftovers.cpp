#include "leftovers.h"

#include <mmsystem.h>

#include <atomic>
#include <cstring>

#include "call_guard.h"
#include "host.h"
#include "import_stand_ins.h"
#include "process_census.h"

namespace host {

namespace {

std::atomic<Leftovers*> current{nullptr};

// How long what the module ends at its unload may take to go.
constexpr DWORD kGraceMilliseconds = 2000;

// Indexes originals. A kernel32 name and its Rtl twin have a slot each, because each is bound to
// an address of its own.
enum Routine {
    kCreateThread,
    kBeginThreadEx,
    kExitThread,
    kRtlExitUserThread,
    kEndThreadEx,
    kEndThread,
    kTerminateThread,
    kCreateTimerQueueTimer,
    kDeleteTimerQueueTimer,
    kDeleteTimerQueueEx,
    kDeleteTimerQueue,
    kTimeSetEvent,
    kTimeKillEvent,
    kSetTimer,
    kKillTimer,
    kAddVectoredExceptionHandler,
    kRtlAddVectoredExceptionHandler,
    kRemoveVectoredExceptionHandler,
    kRtlRemoveVectoredExceptionHandler,
    kAddVectoredContinueHandler,
    kRtlAddVectoredContinueHandler,
    kRemoveVectoredContinueHandler,
    kRtlRemoveVectoredContinueHandler,
    kSetUnhandledExceptionFilter,
    // Stays last: its value is the number of routines above it and sizes originals.
    kRoutines
};

// What each stand-in ends in, as the module was bound to it.
std::atomic<const void*> originals[kRoutines];

template <typename Function>
Function Original(Routine routine) {
    return reinterpret_cast<Function>(const_cast<void*>(originals[routine].load()));
}

using ThreadStart = unsigned(__stdcall*)(void*);
using BeginThreadEx = uintptr_t(__cdecl*)(void*, unsigned, ThreadStart, void*, unsigned, unsigned*);
using EndThreadEx = void(__cdecl*)(unsigned);
using EndThreadPlain = void(__cdecl*)();
using ExitThreadFunction = void(WINAPI*)(DWORD);
using AddVectored = PVOID(WINAPI*)(ULONG, PVECTORED_EXCEPTION_HANDLER);
using RemoveVectored = ULONG(WINAPI*)(PVOID);
using MultimediaKill = MMRESULT(WINAPI*)(UINT);

// The module may close its own handle at any time, so the watch gets a duplicate that Settle can
// still wait on. The duplicate belongs to the watch once Started has it, and is closed here when
// there is no watch. If the duplication fails, the thread is not noted.
void Track(HANDLE thread, DWORD id, const void* caller, const char* name) {
    HANDLE ours = nullptr;
    DuplicateHandle(GetCurrentProcess(), thread, GetCurrentProcess(), &ours, 0, FALSE, DUPLICATE_SAME_ACCESS);
    if (Leftovers* watch = current.load(); watch && ours)
        watch->Started({ours, id, caller, name});
    else if (ours)
        CloseHandle(ours);
}

// A thread starts suspended until it is known as the module's, so that
// nothing it does comes before.
HANDLE WINAPI StartThread(LPSECURITY_ATTRIBUTES security, SIZE_T stack, LPTHREAD_START_ROUTINE start, LPVOID parameter,
                          DWORD flags, LPDWORD id) {
    const void* caller = __builtin_return_address(0);
    // The id goes to a variable of our own, since the module may pass null for it and Track needs
    // it either way.
    DWORD started_id = 0;
    HANDLE thread = Original<decltype(&CreateThread)>(kCreateThread)(security, stack, start, parameter,
                                                                     flags | CREATE_SUSPENDED, &started_id);
    if (!thread) return thread;
    Track(thread, started_id, caller, "CreateThread");
    if (id) *id = started_id;
    // Only a thread the module wanted running is resumed. With flags 0 it was created suspended
    // and is resumed here; with CREATE_SUSPENDED given, it stays suspended until the module
    // resumes it.
    if (!(flags & CREATE_SUSPENDED)) ResumeThread(thread);
    return thread;
}

// StartThread's counterpart for the C runtime, with the same order of create suspended, note, then
// resume. The handle comes back as an integer, and 0 means that no thread was made.
uintptr_t __cdecl BeginThread(void* security, unsigned stack, ThreadStart start, void* parameter, unsigned flags,
                              unsigned* id) {
    const void* caller = __builtin_return_address(0);
    unsigned started_id = 0;
    uintptr_t thread = Original<BeginThreadEx>(kBeginThreadEx)(security, stack, start, parameter,
                                                               flags | CREATE_SUSPENDED, &started_id);
    if (!thread) return thread;
    Track(reinterpret_cast<HANDLE>(thread), started_id, caller, "_beginthreadex");
    if (id) *id = started_id;
    if (!(flags & CREATE_SUSPENDED)) ResumeThread(reinterpret_cast<HANDLE>(thread));
    return thread;
}

// Compares with the calling thread, so it must run on the thread that made the call being
// described.
std::string ThreadNamed(DWORD id) {
    return id == GetCurrentThreadId() ? "the thread it was called on, which it did not start"
                                      : "a thread it did not start";
}

// Notes a call ending the calling thread when the module did not start it;
// true when so.
bool EndsForeignThread(const char* routine, const void* caller) {
    Leftovers* watch = current.load();
    // With no watch there is nothing to compare with, so the call counts as harmless and goes
    // through. A thread the module started through a watched routine may end itself freely.
    if (!watch || watch->OwnThread(GetCurrentThreadId())) return false;
    // The frame address is that of this helper, a little further down the same stack than the
    // module's call, which is enough to place the call among the others on that thread.
    watch->Ended({std::string("called ") + routine + " on " + ThreadNamed(GetCurrentThreadId()), caller,
                  uintptr_t(__builtin_frame_address(0)), GetCurrentThreadId()});
    return true;
}

// ExitThread is bound to the host's own stand-in already, which ends the
// gauge's call on the thread gauge calls run on.
void WINAPI ExitThisThread(DWORD status) {
    // The result is not used: noted or not, the call goes on to the bound routine.
    EndsForeignThread("ExitThread", __builtin_return_address(0));
    Original<ExitThreadFunction>(kExitThread)(status);
}

// Nothing the host has bound in place of this routine is relied on, so a call on a thread the
// module did not start is noted and then handed to RefuseModuleCall. On the module's own threads
// it goes straight to the bound routine.
void WINAPI ExitThisUserThread(DWORD status) {
    const void* caller = __builtin_return_address(0);
    if (EndsForeignThread("RtlExitUserThread", caller)) RefuseModuleCall("called RtlExitUserThread", caller);
    Original<ExitThreadFunction>(kRtlExitUserThread)(status);
}

// The same rule as ExitThisUserThread, for a thread ended through the C runtime.
void __cdecl EndThisThreadEx(unsigned status) {
    const void* caller = __builtin_return_address(0);
    if (EndsForeignThread("_endthreadex", caller)) RefuseModuleCall("called _endthreadex", caller);
    Original<EndThreadEx>(kEndThreadEx)(status);
}

// As EndThisThreadEx, but the routine takes no status to pass on.
void __cdecl EndThisThread() {
    const void* caller = __builtin_return_address(0);
    if (EndsForeignThread("_endthread", caller)) RefuseModuleCall("called _endthread", caller);
    Original<EndThreadPlain>(kEndThread)();
}

// Another thread of the host's is not ended: the call fails as if access
// were denied, and the gauge runs on.
BOOL WINAPI EndAThread(HANDLE thread, DWORD status) {
    Leftovers* watch = current.load();
    // A bad handle gives 0 here and for the process id below, which matches no process of ours, so
    // the bound routine gets the call and sets its own error. A thread of another process goes the
    // same way.
    DWORD id = GetThreadId(thread);
    if (!watch || GetProcessIdOfThread(thread) != GetCurrentProcessId() || watch->OwnThread(id))
        return Original<decltype(&TerminateThread)>(kTerminateThread)(thread, status);
    // Two threads are meant here: id is the target and only words the text, while the thread
    // recorded is the one that made the call, to go with its stack address.
    watch->Ended({"called TerminateThread on " + ThreadNamed(id), __builtin_return_address(0),
                  uintptr_t(__builtin_frame_address(0)), GetCurrentThreadId()});
    // Set last, as noting the call may change the thread's last error before the module reads it.
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
}

BOOL WINAPI SetQueueTimer(PHANDLE timer, HANDLE queue, WAITORTIMERCALLBACK callback, PVOID parameter, DWORD due,
                          DWORD period, ULONG flags) {
    const void* caller = __builtin_return_address(0);
    BOOL made = Original<decltype(&CreateTimerQueueTimer)>(kCreateTimerQueueTimer)(timer, queue, callback, parameter,
                                                                                   due, period, flags);
    // The handle is read from where the module asked for it to be put, and only after success,
    // when it has been written.
    if (Leftovers* watch = current.load(); made && timer && watch)
        watch->Set({Leftovers::Timer::kQueue, queue, uintptr_t(*timer), nullptr, caller, "CreateTimerQueueTimer"});
    return made;
}

BOOL WINAPI DeleteQueueTimer(HANDLE queue, HANDLE timer, HANDLE event) {
    // ERROR_IO_PENDING also means the timer is deleted, with a callback still finishing, so the
    // entry goes in that case as well; otherwise Settle would delete the timer a second time.
    BOOL done = Original<decltype(&DeleteTimerQueueTimer)>(kDeleteTimerQueueTimer)(queue, timer, event);
    // Kept aside because the lock and the erasing may change it, and the module may test it for
    // ERROR_IO_PENDING.
    DWORD error = GetLastError();
    if (Leftovers* watch = current.load(); watch && (done || error == ERROR_IO_PENDING))
        watch->RemoveTimers(
            [&](const Leftovers::Timer& t) { return t.kind == Leftovers::Timer::kQueue && t.id == uintptr_t(timer); });
    SetLastError(error);
    return done;
}

// Deleting a queue deletes the timers in it. Their entries must go too, or Settle would use
// handles that are no longer valid.
void ForgetQueue(HANDLE queue) {
    if (Leftovers* watch = current.load())
        watch->RemoveTimers(
            [&](const Leftovers::Timer& t) { return t.kind == Leftovers::Timer::kQueue && t.queue == queue; });
}

BOOL WINAPI DeleteQueueEx(HANDLE queue, HANDLE event) {
    BOOL done = Original<decltype(&DeleteTimerQueueEx)>(kDeleteTimerQueueEx)(queue, event);
    // Pending counts as deleted, as in DeleteQueueTimer, and the error is put back for the module
    // in the same way.
    DWORD error = GetLastError();
    if (done || error == ERROR_IO_PENDING) ForgetQueue(queue);
    SetLastError(error);
    return done;
}

BOOL WINAPI DeleteQueue(HANDLE queue) {
    BOOL done = Original<decltype(&DeleteTimerQueue)>(kDeleteTimerQueue)(queue);
    if (done) ForgetQueue(queue);
    return done;
}

MMRESULT WINAPI SetMultimediaTimer(UINT delay, UINT resolution, LPTIMECALLBACK callback, DWORD_PTR user, UINT flags) {
    const void* caller = __builtin_return_address(0);
    using Set = MMRESULT(WINAPI*)(UINT, UINT, LPTIMECALLBACK, DWORD_PTR, UINT);
    MMRESULT id = Original<Set>(kTimeSetEvent)(delay, resolution, callback, user, flags);
    // An id of 0 means no timer was set. One-shot timers are noted like periodic ones; Settle
    // finds out whether they have gone off.
    if (Leftovers* watch = current.load(); id && watch)
        watch->Set({Leftovers::Timer::kMultimedia, nullptr, id, nullptr, caller, "timeSetEvent"});
    return id;
}

MMRESULT WINAPI KillMultimediaTimer(UINT id) {
    MMRESULT result = Original<MultimediaKill>(kTimeKillEvent)(id);
    if (Leftovers* watch = current.load(); watch && result == TIMERR_NOERROR)
        watch->RemoveTimers(
            [&](const Leftovers::Timer& t) { return t.kind == Leftovers::Timer::kMultimedia && t.id == id; });
    return result;
}

// Only a timer that calls back into the module is its to end.
UINT_PTR WINAPI SetWindowTimer(HWND window, UINT_PTR id, UINT elapse, TIMERPROC procedure) {
    const void* caller = __builtin_return_address(0);
    UINT_PTR set = Original<decltype(&SetTimer)>(kSetTimer)(window, id, elapse, procedure);
    // A timer with a window is known by the module's id, one without by the id SetTimer returned.
    // SetTimer(window, 7, ...) is noted as window and 7; SetTimer(null, 7, ...) returning 31 is
    // noted as null and 31. Those are the pairs that KillTimer takes.
    if (Leftovers* watch = current.load(); set && procedure && watch)
        watch->Set({Leftovers::Timer::kWindow, nullptr, window ? id : set, window, caller, "SetTimer"});
    return set;
}

BOOL WINAPI KillWindowTimer(HWND window, UINT_PTR id) {
    BOOL done = Original<decltype(&KillTimer)>(kKillTimer)(window, id);
    if (Leftovers* watch = current.load(); watch && done)
        watch->RemoveTimers([&](const Leftovers::Timer& t) {
            // Both must match, as two windows may each have a timer of the same id.
            return t.kind == Leftovers::Timer::kWindow && t.window == window && t.id == id;
        });
    return done;
}

// The module calls this with the system's own signature, which has no room for a slot or a kind,
// so each watched routine gets an instantiation with both fixed in R and K.
template <Routine R, Leftovers::Handler::Kind K>
PVOID WINAPI AddHandler(ULONG first, PVECTORED_EXCEPTION_HANDLER handler) {
    const void* caller = __builtin_return_address(0);
    PVOID handle = Original<AddVectored>(R)(first, handler);
    if (Leftovers* watch = current.load(); handle && watch)
        watch->Added({K, handle, caller,
                      R == kAddVectoredExceptionHandler      ? "AddVectoredExceptionHandler"
                      : R == kRtlAddVectoredExceptionHandler ? "RtlAddVectoredExceptionHandler"
                      : R == kAddVectoredContinueHandler     ? "AddVectoredContinueHandler"
                                                             : "RtlAddVectoredContinueHandler",
                      nullptr});
    return handle;
}

// Entries are matched by kind and handle, not by routine name, so a handler added through the Rtl
// name and removed through the kernel32 one is still struck off.
template <Routine R, Leftovers::Handler::Kind K>
ULONG WINAPI RemoveHandler(PVOID handle) {
    ULONG removed = Original<RemoveVectored>(R)(handle);
    if (Leftovers* watch = current.load(); removed && watch) watch->RemoveHandler(K, handle);
    return removed;
}

// Noted after the call, because the filter that was there before is known only from its result;
// Settle needs it to put that filter back.
LPTOP_LEVEL_EXCEPTION_FILTER WINAPI SetFilter(LPTOP_LEVEL_EXCEPTION_FILTER filter) {
    const void* caller = __builtin_return_address(0);
    LPTOP_LEVEL_EXCEPTION_FILTER previous =
        Original<decltype(&SetUnhandledExceptionFilter)>(kSetUnhandledExceptionFilter)(filter);
    if (Leftovers* watch = current.load())
        watch->Added({Leftovers::Handler::kUnhandledFilter, reinterpret_cast<void*>(filter), caller,
                      "SetUnhandledExceptionFilter", reinterpret_cast<void*>(previous)});
    return previous;
}

// One row of kWatched: the import name, the slot its bound routine is kept in, and what the module
// gets instead.
struct Watched {
    const char* name;
    Routine routine;
    const void* stand_in;
};

// Brings functions of differing signatures to the one pointer type the table holds.
template <typename Function>
const void* Address(Function* function) {
    return reinterpret_cast<const void*>(function);
}

using Vectored = Leftovers::Handler;
const Watched kWatched[] = {
    {"CreateThread", kCreateThread, Address(StartThread)},
    {"_beginthreadex", kBeginThreadEx, Address(BeginThread)},
    {"ExitThread", kExitThread, Address(ExitThisThread)},
    {"RtlExitUserThread", kRtlExitUserThread, Address(ExitThisUserThread)},
    {"_endthreadex", kEndThreadEx, Address(EndThisThreadEx)},
    {"_endthread", kEndThread, Address(EndThisThread)},
    {"TerminateThread", kTerminateThread, Address(EndAThread)},
    {"CreateTimerQueueTimer", kCreateTimerQueueTimer, Address(SetQueueTimer)},
    {"DeleteTimerQueueTimer", kDeleteTimerQueueTimer, Address(DeleteQueueTimer)},
    {"DeleteTimerQueueEx", kDeleteTimerQueueEx, Address(DeleteQueueEx)},
    {"DeleteTimerQueue", kDeleteTimerQueue, Address(DeleteQueue)},
    {"timeSetEvent", kTimeSetEvent, Address(SetMultimediaTimer)},
    {"timeKillEvent", kTimeKillEvent, Address(KillMultimediaTimer)},
    {"SetTimer", kSetTimer, Address(SetWindowTimer)},
    {"KillTimer", kKillTimer, Address(KillWindowTimer)},
    {"AddVectoredExceptionHandler", kAddVectoredExceptionHandler,
     Address(AddHandler<kAddVectoredExceptionHandler, Vectored::kVectoredException>)},
    {"RtlAddVectoredExceptionHandler", kRtlAddVectoredExceptionHandler,
     Address(AddHandler<kRtlAddVectoredExceptionHandler, Vectored::kVectoredException>)},
    {"RemoveVectoredExceptionHandler", kRemoveVectoredExceptionHandler,
     Address(RemoveHandler<kRemoveVectoredExceptionHandler, Vectored::kVectoredException>)},
    {"RtlRemoveVectoredExceptionHandler", kRtlRemoveVectoredExceptionHandler,
     Address(RemoveHandler<kRtlRemoveVectoredExceptionHandler, Vectored::kVectoredException>)},
    {"AddVectoredContinueHandler", kAddVectoredContinueHandler,
     Address(AddHandler<kAddVectoredContinueHandler, Vectored::kVectoredContinue>)},
    {"RtlAddVectoredContinueHandler", kRtlAddVectoredContinueHandler,
     Address(AddHandler<kRtlAddVectoredContinueHandler, Vectored::kVectoredContinue>)},
    {"RemoveVectoredContinueHandler", kRemoveVectoredContinueHandler,
     Address(RemoveHandler<kRemoveVectoredContinueHandler, Vectored::kVectoredContinue>)},
    {"RtlRemoveVectoredContinueHandler", kRtlRemoveVectoredContinueHandler,
     Address(RemoveHandler<kRtlRemoveVectoredContinueHandler, Vectored::kVectoredContinue>)},
    {"SetUnhandledExceptionFilter", kSetUnhandledExceptionFilter, Address(SetFilter)},
};

// Words an origin for the report: "a timer it set at" with SetTimer gives "a timer it set at
// X.gau+0x1234 (SetTimer)".
std::string MadeAt(const char* what, const void* made_at, const std::string& routine) {
    return std::string(what) + " " + DescribeAddress(made_at) + " (" + routine + ")";
}

// The winmm routine the module's timer was set through, to end it with.
MultimediaKill MultimediaTimerKiller() {
    // Finds winmm only if it is already loaded, and takes no reference to it. Null sends Settle
    // down the path of a timer no longer set.
    HMODULE winmm = GetModuleHandleW(L"winmm.dll");
    return winmm ? reinterpret_cast<MultimediaKill>(reinterpret_cast<void*>(GetProcAddress(winmm, "timeKillEvent")))
                 : nullptr;
}

// A thread that has yet to run has no start address under Wine: it gets a
// moment to start, so that one the module made just before its unloading, on
// a busy machine, is not missed.
const void* StartOnceRunning(HANDLE thread, ULONGLONG deadline) {
    const void* start = ThreadStartAddress(thread);
    // Ends when the address is known, the thread has ended or the deadline has passed; in the last
    // two cases the result may be null.
    while (!start && WaitForSingleObject(thread, 0) == WAIT_TIMEOUT && GetTickCount64() < deadline) {
        Sleep(1);
        start = ThreadStartAddress(thread);
    }
    return start;
}

// The threads of this process that started in the module's code, however
// they were made: one made through a routine not watched here
// (CreateRemoteThread, ntdll's own) is found so.
std::vector<std::pair<HANDLE, const void*>> ThreadsStartedIn(HMODULE module) {
    // The handles returned are open and the caller's to close; those of other threads are closed
    // here.
    std::vector<std::pair<HANDLE, const void*>> found;
    // One deadline for the whole walk, so that many threads without a start address cannot add up
    // to a long wait.
    ULONGLONG deadline = GetTickCount64() + kGraceMilliseconds;
    // Settle waits on and terminates the threads found, so the handles are opened with the rights
    // for both.
    for (HANDLE thread : ThreadsOfThisProcess(THREAD_TERMINATE | THREAD_QUERY_INFORMATION | SYNCHRONIZE)) {
        // The calling thread is left out whatever its start address, since Settle would otherwise
        // terminate the thread it runs on.
        const void* start = GetThreadId(thread) == GetCurrentThreadId() ? nullptr : StartOnceRunning(thread, deadline);
        if (start && OffsetIn(module, start))
            found.emplace_back(thread, start);
        else
            CloseHandle(thread);
    }
    return found;
}

}  // namespace

const void* Leftovers::StandIn(const char* name, const void* bound) {
    for (const Watched& w : kWatched)
        if (std::strcmp(w.name, name) == 0) {
            originals[w.routine] = bound;
            return w.stand_in;
        }
    return nullptr;
}

Leftovers::Leftovers() { current = this; }

Leftovers::~Leftovers() {
    Settle();
    current = nullptr;
}

// Only the first module counts until Settle has cleared held_.
void Leftovers::Hold(HMODULE module) {
    if (held_) return;
    // A module handle is the module's base address, so it serves as an address within it. This
    // form adds a reference, which Settle gives back with FreeLibrary.
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS, reinterpret_cast<LPCWSTR>(module), &held_);
}

// Takes over the thread's handle, which Settle closes.
void Leftovers::Started(Thread thread) {
    std::lock_guard lock(mutex_);
    threads_.push_back(std::move(thread));
}

void Leftovers::Set(Timer timer) {
    std::lock_guard lock(mutex_);
    timers_.push_back(std::move(timer));
}

void Leftovers::Added(Handler handler) {
    std::lock_guard lock(mutex_);
    // One filter is in place at a time: what was there before the module's first stays to be put back.
    if (handler.kind == Handler::kUnhandledFilter)
        for (Handler& h : handlers_)
            if (h.kind == Handler::kUnhandledFilter) {
                // The entry's previous_filter is left alone. If H was in place and the module sets
                // A and then B, the entry holds B with H as the previous one, so that Settle puts
                // back H and not A, which is the module's too.
                h.handle = handler.handle;
                h.made_at = handler.made_at;
                return;
            }
    handlers_.push_back(std::move(handler));
}

void Leftovers::RemoveHandler(Handler::Kind kind, void* handle) {
    std::lock_guard lock(mutex_);
    std::erase_if(handlers_, [&](const Handler& h) { return h.kind == kind && h.handle == handle; });
}

// Threads that have ended still count, as entries stay until Settle.
bool Leftovers::OwnThread(DWORD id) {
    std::lock_guard lock(mutex_);
    for (const Thread& t : threads_)
        if (t.id == id) return true;
    return false;
}

void Leftovers::Ended(EndingCall call) {
    std::lock_guard lock(mutex_);
    ending_.push_back(std::move(call));
}

std::vector<Leftovers::EndingCall> Leftovers::TakeEndingCalls() {
    std::lock_guard lock(mutex_);
    // Leaves an empty list behind, so each call is handed out once.
    return std::exchange(ending_, {});
}

std::vector<Leftovers::Left> Leftovers::Settle() {
    std::vector<Thread> threads;
    std::vector<Timer> timers;
    std::vector<Handler> handlers;
    {
        std::lock_guard lock(mutex_);
        threads = std::exchange(threads_, {});
        timers = std::exchange(timers_, {});
        handlers = std::exchange(handlers_, {});
    }
    std::vector<Left> left;
    // Turns false once a wait for something of the module's runs out, and then the module is not
    // unmapped.
    bool all_ended = true;
    for (const Handler& h : handlers) {
        if (h.kind == Handler::kUnhandledFilter) {
            // The filter can be read only by setting another, so null goes in for a moment. If the
            // module's is found, the one from before it is set below; if not, what was found goes
            // back.
            LPTOP_LEVEL_EXCEPTION_FILTER now = SetModulesExceptionFilter(nullptr);
            if (h.handle && reinterpret_cast<void*>(now) == h.handle) {
                left.push_back(
                    {"handler left",
                     MadeAt("its unhandled-exception filter, set at", h.made_at, h.routine) + ", is still in place",
                     OffsetIn(held_, h.made_at)});
                now = reinterpret_cast<LPTOP_LEVEL_EXCEPTION_FILTER>(h.previous_filter);
            }
            SetModulesExceptionFilter(now);
            continue;
        }
        left.push_back({"handler left",
                        MadeAt("an exception handler it added at", h.made_at, h.routine) + " is still in place",
                        OffsetIn(held_, h.made_at)});
        // Exception and continue handlers are kept in separate lists by the system, so each kind
        // needs its own removing routine.
        if (h.kind == Handler::kVectoredException)
            RemoveVectoredExceptionHandler(h.handle);
        else
            RemoveVectoredContinueHandler(h.handle);
    }
    for (const Timer& t : timers) {
        bool was_set = true;
        if (t.kind == Timer::kQueue) {
            // Waited for, so that no callback of the module's still runs once it is gone.
            HANDLE gone = CreateEventW(nullptr, TRUE, FALSE, nullptr);
            // Given an event, the call returns at once and the event is signalled when the
            // callbacks are done, which lets the wait be limited to 2000 ms. A wait that runs out
            // leaves the module mapped.
            if (DeleteTimerQueueTimer(t.queue, reinterpret_cast<HANDLE>(t.id), gone) ||
                GetLastError() == ERROR_IO_PENDING)
                all_ended &= WaitForSingleObject(gone, kGraceMilliseconds) == WAIT_OBJECT_0;
            CloseHandle(gone);
        } else if (t.kind == Timer::kMultimedia) {
            // A one-shot timer that has gone off is gone.
            MultimediaKill kill = MultimediaTimerKiller();
            // The kill doubles as the test: it succeeds only for a timer still known to winmm, so
            // a one-shot that has fired is not reported.
            was_set = kill && kill(UINT(t.id)) == TIMERR_NOERROR;
        } else {
            KillTimer(t.window, t.id);
        }
        if (was_set)
            left.push_back({"timer left", MadeAt("a timer it set at", t.made_at, t.routine) + " is still set",
                            OffsetIn(held_, t.made_at)});
    }
    // A thread the module told to stop at its unload gets a moment to go.
    ULONGLONG deadline = GetTickCount64() + kGraceMilliseconds;
    for (const Thread& t : threads) {
        ULONGLONG now = GetTickCount64();
        // The threads share one deadline: if the first takes 1500 ms to go, the second has 500 ms
        // left. Past the deadline the wait is 0, which still tells an ended thread from a running
        // one; comparing first keeps the unsigned subtraction from wrapping.
        DWORD wait = now < deadline ? DWORD(deadline - now) : 0;
        if (WaitForSingleObject(t.handle, wait) != WAIT_OBJECT_0) {
            left.push_back({"thread left", MadeAt("a thread it started at", t.made_at, t.routine) + " still runs",
                            OffsetIn(held_, t.made_at)});
            // TerminateThread may return before the thread is gone, hence the second wait: the
            // code must not be unmapped under it.
            TerminateThread(t.handle, 1);
            all_ended &= WaitForSingleObject(t.handle, kGraceMilliseconds) == WAIT_OBJECT_0;
        }
        CloseHandle(t.handle);
    }
    // The watched ones are ended by now: any other that started in the module's code is its too.
    if (held_)
        for (auto [thread, start] : ThreadsStartedIn(held_)) {
            // No further grace here: a thread that ended since it was found is not reported, and
            // one that still runs is ended at once.
            if (WaitForSingleObject(thread, 0) != WAIT_OBJECT_0) {
                left.push_back({"thread left",
                                "a thread it started some other way, at " + DescribeAddress(start) + ", still runs",
                                OffsetIn(held_, start)});
                TerminateThread(thread, 1);
                all_ended &= WaitForSingleObject(thread, kGraceMilliseconds) == WAIT_OBJECT_0;
            }
            CloseHandle(thread);
        }
    // Should anything of the module's still run, its code stays mapped for good.
    if (held_ && all_ended) FreeLibrary(held_);
    // Cleared even when the module stays mapped, so that a second Settle frees nothing twice and
    // Hold can take another module.
    held_ = nullptr;
    return left;
}

}  // namespace host
