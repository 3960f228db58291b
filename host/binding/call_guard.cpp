#include "call_guard.h"

#include <intrin.h>
#include <malloc.h>
#include <synchapi.h>

#include <algorithm>
#include <cstdio>

#include "element_kinds.h"
#include "host.h"
#include "symbol_file.h"
#include "text_utilities.h"
#include "wide_text.h"

namespace host {

namespace {

// An exception registration record as the system walks them from fs:[0].
struct SehRecord {
    SehRecord* next;
    void* handler;
};

// Where a fault lands: the registration comes first, so that the handler,
// which is given the registration's address, finds the rest.
struct Landing {
    SehRecord registration;
    void* jump[5];
    EXCEPTION_RECORD exception;
};

// Raised by EndCall: a module asked for something that would end the process.
constexpr DWORD kEndedCallCode = 0xE0474155;

// Exceptions that end a call. Anything the module or a system routine it
// called handles itself never reaches the guard; of what does, warnings and
// informational exceptions are left to the system, which resumes after them.
bool EndsTheCall(DWORD code) {
    return (code >> 30) == 3 || code == EXCEPTION_BREAKPOINT || code == EXCEPTION_SINGLE_STEP ||
           code == EXCEPTION_DATATYPE_MISALIGNMENT;
}

EXCEPTION_DISPOSITION __cdecl LandingHandler(EXCEPTION_RECORD* record, void* registration, CONTEXT* context, void*) {
    if (record->ExceptionFlags & (EXCEPTION_UNWINDING | EXCEPTION_EXIT_UNWIND)) return ExceptionContinueSearch;
    if (!EndsTheCall(record->ExceptionCode)) return ExceptionContinueSearch;
    auto* landing = static_cast<Landing*>(registration);
    landing->exception = *record;
    landing->exception.ExceptionRecord = nullptr;
    // Resume where __builtin_setjmp saved frame, label and stack.
    context->Ebp = DWORD(uintptr_t(landing->jump[0]));
    context->Eip = DWORD(uintptr_t(landing->jump[1]));
    context->Esp = DWORD(uintptr_t(landing->jump[2]));
    return ExceptionContinueExecution;
}

uint16_t X87ControlWord() {
    uint16_t word;
    asm volatile("fnstcw %0" : "=m"(word));
    return word;
}

uint32_t Mxcsr() {
    uint32_t word;
    asm volatile("stmxcsr %0" : "=m"(word));
    return word;
}

// An empty x87 stack, no pending exceptions, and the given control words.
void ResetFloatingPoint(uint16_t x87, uint32_t mxcsr) {
    asm volatile("fninit\n\tfldcw %0\n\tldmxcsr %1" : : "m"(x87), "m"(mxcsr));
}

// A waiter put to sleep costs tens of microseconds to wake, more than a small
// panel's whole frame. So a waiter whose answer is likely to come soon, as it
// came last time, first watches for it: for twice as long as it took then,
// and only if that was short. A long call, or long gaps between calls, as at
// a window's frame rate, cost no spinning; and on a machine whose processors
// are busy a waiter soon leaves its processor to the side it waits for.
constexpr uint32_t kMostSpinCycles = 1 << 16;  // 20 to 30 us at the clock rates of today
// A few microseconds beyond twice the last: a host's turn between two frames
// varies by about that much, and the guard's thread that went to sleep by a
// hair took 50 to 60 us to wake on an idle machine.
constexpr uint32_t kSpinSlackCycles = 1 << 14;

uint32_t SpinLimit(uint32_t last_cycles) {
    return last_cycles < kMostSpinCycles / 2 ? 2 * last_cycles + kSpinSlackCycles : 0;
}

uint32_t CyclesSince(uint64_t start) {
    uint64_t cycles = __rdtsc() - start;
    return cycles < UINT32_MAX ? uint32_t(cycles) : UINT32_MAX;
}

// The cycles it spent watching, in units of 1024, rounded up.
template <typename Answered>
uint32_t SpinBriefly(Answered answered, uint32_t limit) {
    if (limit == 0) return 0;
    uint64_t start = __rdtsc();
    while (!answered() && __rdtsc() - start < limit) YieldProcessor();
    return uint32_t(std::min<uint64_t>((__rdtsc() - start + 1023) / 1024, UINT32_MAX));
}

}  // namespace

struct CallGuard::Request {
    void (*work)(void*);
    void* context;
    uint16_t x87_control;
    uint32_t mxcsr;
    bool faulted = false;
    EXCEPTION_RECORD exception{};
    std::string what;  // the fault, or what the module called that ended the call
    std::string where;
    bool in_service = false;  // the fault was in a host service the module called, on what it handed it
    std::string host_failure;  // what a C++ exception of the host's own code said
};

namespace {

CallActivity* every_activity = nullptr;

}  // namespace

void CallGuard::PublishEveryActivityAt(CallActivity* where) { every_activity = where; }

CallGuard::CallGuard(double hang_seconds) {
    set_hang_seconds(hang_seconds);
    if (every_activity) {
        // A guard made after another starts with no call in progress.
        activity_ = every_activity;
        activity_->depth = 0;
        activity_->in_module = 0;
        activity_->service_caller = 0;
    }
}

CallGuard::~CallGuard() {
    if (thread_) {
        quit_ = true;
        InterlockedIncrement(&posted_);
        WakeByAddressAll(const_cast<LONG*>(&posted_));
        if (WaitForSingleObject(thread_, 5000) != WAIT_OBJECT_0) TerminateThread(thread_, 1);
        CloseHandle(thread_);
    }
    // Threads left in a module that never returned: nothing of theirs is
    // needed any more.
    for (HANDLE abandoned : abandoned_) {
        TerminateThread(abandoned, 1);
        CloseHandle(abandoned);
    }
}

namespace {

struct ThreadStart {
    CallGuard* guard;
    LONG seen;
};

}  // namespace

bool CallGuard::StartThread() {
    auto* start = new ThreadStart{this, posted_};
    DWORD id = 0;
    thread_ = CreateThread(nullptr, 0, ThreadMain, start, 0, &id);
    if (!thread_) {
        delete start;
        return false;
    }
    thread_id_ = id;
    // A new thread shares the processors its creator was held to; the
    // guard's may use any of the process's, so that it never waits for the
    // host's thread to give up the one they share.
    DWORD_PTR process_mask = 0, system_mask = 0;
    if (GetProcessAffinityMask(GetCurrentProcess(), &process_mask, &system_mask))
        SetThreadAffinityMask(thread_, process_mask);
    return true;
}

DWORD WINAPI CallGuard::ThreadMain(void* parameter) {
    auto* start = static_cast<ThreadStart*>(parameter);
    CallGuard& guard = *start->guard;
    LONG seen = start->seen;
    delete start;
    for (;;) {
        LONG posted;
        guard.spun_kilocycles_ += SpinBriefly([&] { return guard.posted_ != seen; }, SpinLimit(guard.gap_cycles_));
        while ((posted = guard.posted_) == seen)
            WaitOnAddress(const_cast<LONG*>(&guard.posted_), &seen, sizeof seen, INFINITE);
        seen = posted;
        if (guard.quit_) return 0;
        uint64_t began = __rdtsc();
        guard.Execute(*guard.request_);
        guard.work_cycles_ = CyclesSince(began);
        InterlockedExchange(&guard.done_, seen);
        WakeByAddressAll(const_cast<LONG*>(&guard.done_));
    }
}

namespace {

// Host code that throws must not unwind through the module's frames, which
// carry no unwind information: the exception is caught here and told to the
// caller.
__attribute__((noinline)) void RunCatching(void (*work)(void*), void* context, std::string* failure) {
    try {
        work(context);
    } catch (const std::exception& e) {
        *failure = e.what();
    } catch (...) {
        *failure = "an exception of unknown type";
    }
}

}  // namespace

__attribute__((noinline)) void CallGuard::Execute(Request& request) {
    Landing landing{};
    SehRecord* outer = reinterpret_cast<SehRecord*>(__readfsdword(0));
    ResetFloatingPoint(request.x87_control, request.mxcsr);
    if (__builtin_setjmp(landing.jump)) {
        // Back from a fault: the registrations the abandoned frames made,
        // the floating-point state they left and the stack's guard page are
        // put right before anything else runs.
        __writefsdword(0, DWORD(uintptr_t(outer)));
        ResetFloatingPoint(request.x87_control, request.mxcsr);
        if (landing.exception.ExceptionCode == EXCEPTION_STACK_OVERFLOW) _resetstkoflw();
        request.faulted = true;
        request.exception = landing.exception;
        request.what = DescribeException(landing.exception);
        request.in_service = activity_->service_caller != 0;
        if (landing.exception.ExceptionCode == kEndedCallCode) {
            request.what = ended_by_;
            request.exception.ExceptionAddress = const_cast<void*>(ended_at_);
            request.in_service = false;
        }
        request.where = DescribeSites();
        ResetCallState();
        return;
    }
    landing.registration = {outer, reinterpret_cast<void*>(&LandingHandler)};
    __writefsdword(0, DWORD(uintptr_t(&landing.registration)));
    RunCatching(request.work, request.context, &request.host_failure);
    __writefsdword(0, DWORD(uintptr_t(outer)));
}

Status CallGuard::RunErased(void (*work)(void*), void* context) {
    if (OnGuardThread()) {
        work(context);
        return {};
    }
    if (!thread_ && !StartThread())
        return Failure("not made: the thread gauge calls run on cannot be started (error " +
                       std::to_string(GetLastError()) + ")");
    Request request{work, context, X87ControlWord(), Mxcsr()};
    request_ = &request;
    gap_cycles_ = CyclesSince(last_answer_);
    LONG target = InterlockedIncrement(&posted_);
    WakeByAddressAll(const_cast<LONG*>(&posted_));
    Status answered = WaitForCompletion(target);
    last_answer_ = __rdtsc();
    if (!answered) return answered;
    if (!request.host_failure.empty()) return Failure("the host's own code failed: " + request.host_failure);
    // A fault in a service is named by the service and the module's call of
    // it: the address inside the host would tell its author nothing.
    if (request.faulted && request.in_service)
        return Error{request.what + " in " + request.where, Error::Kind::kGaugeStopped};
    if (request.faulted)
        return Error{
            request.what + " at " + DescribeAddress(request.exception.ExceptionAddress) + " in " + request.where,
            Error::Kind::kGaugeStopped};
    return {};
}

Status CallGuard::WaitForCompletion(LONG target) {
    constexpr DWORD kSliceMilliseconds = 50;
    spun_kilocycles_ += SpinBriefly([&] { return done_ == target; }, SpinLimit(work_cycles_));
    for (;;) {
        LONG done = done_;
        if (done == target) return {};
        WaitOnAddress(const_cast<LONG*>(&done_), &done, sizeof done, kSliceMilliseconds);
        if (done_ == target) return {};
        if (activity_->depth <= 0 || uint32_t(GetTickCount() - DWORD(activity_->started)) < hang_milliseconds_)
            continue;

        // The call has run too long. The thread is stopped where it is if
        // that is inside the module; inside host code it is asked to stop
        // at its next step back towards the module, with nothing half-done.
        DWORD id = thread_id_;
        abandon_thread_id_ = id;
        SuspendThread(thread_);
        CONTEXT context{};
        context.ContextFlags = CONTEXT_CONTROL;
        GetThreadContext(thread_, &context);  // returns once the thread has stopped
        if (done_ == target) {
            abandon_thread_id_ = 0;
            ResumeThread(thread_);
            return {};
        }
        if (!activity_->in_module) {
            ResumeThread(thread_);
            for (int i = 0; i < 200 && parked_thread_id_ != id && done_ != target; ++i) Sleep(10);
            if (done_ == target) {
                abandon_thread_id_ = 0;
                return {};
            }
        }
        char seconds[32];
        std::snprintf(seconds, sizeof seconds, "%g", hang_seconds());
        Error hang{std::string("did not return within ") + seconds + " s from " + DescribeSites(),
                   Error::Kind::kGaugeStopped};
        abandoned_.push_back(thread_);
        thread_ = nullptr;
        thread_id_ = 0;
        ResetCallState();
        InterlockedExchange(&done_, target);
        return hang;
    }
}

void CallGuard::ResetCallState() {
    activity_->in_module = 0;
    activity_->service_caller = 0;
    activity_->depth = 0;
    InterlockedIncrement(&activity_->turns);
}

const char* RoutineName(Routine routine) {
    switch (routine) {
    case Routine::kInstall: return "install routine";
    case Routine::kInitialize: return "initialize routine";
    case Routine::kUpdate: return "update routine";
    case Routine::kGenerate: return "generate routine";
    case Routine::kDraw: return "draw routine";
    case Routine::kQuery: return "query routine";
    case Routine::kKill: return "kill routine";
    }
    return "routine";
}

std::string DescribeSite(const CallSite& site) {
    switch (site.kind) {
    case CallSite::kEntryPoint: return "the entry point";
    case CallSite::kRoutine: return std::string("the ") + RoutineName(site.routine);
    case CallSite::kGaugeCallback: return "the gauge callback, service " + std::to_string(site.number);
    case CallSite::kElementCallback:
        if (site.element < 0) return "the update callback of an element";
        return "the update callback of element " + std::to_string(site.element) + " (" +
               ElementKindName(site.element_kind) + ")";
    case CallSite::kMouseFunction:
        return "the mouse function of mouse area " + std::to_string(site.number) + " (box " +
               std::to_string(site.box[0]) + ", " + std::to_string(site.box[1]) + ", " + std::to_string(site.box[2]) +
               " x " + std::to_string(site.box[3]) + ")";
    }
    return "a call";
}

void CallGuard::RunProbed(ProbedCall& call, std::initializer_list<uint32_t> arguments) {
    call.arguments = arguments.begin();
    call.argument_count = uint32_t(arguments.size());
    LARGE_INTEGER start, end, frequency;
    QueryPerformanceCounter(&start);
    RunProbedCall(&call);
    QueryPerformanceCounter(&end);
    QueryPerformanceFrequency(&frequency);
    call.seconds = double(end.QuadPart - start.QuadPart) / double(frequency.QuadPart);
    int depth = activity_->depth;
    if (probe_ && depth > 0) probe_->Observe(activity_->sites[std::min(depth, CallActivity::kDeepestSites) - 1], call);
}

std::string CallGuard::DescribeSites() const {
    const void* caller = reinterpret_cast<const void*>(uintptr_t(uint32_t(activity_->service_caller)));
    return DescribeCalls(*activity_, caller ? DescribeAddress(caller) : std::string());
}

std::string DescribeCalls(const CallActivity& activity, const std::string& called_at) {
    int depth = std::min<int>(activity.depth, CallActivity::kDeepestSites);
    if (depth <= 0) return "the host's handling of the module's records";
    std::string text;
    if (activity.service_caller)
        text = "the host's " + ServiceName(activity.service) + " (services position " +
               std::to_string(activity.service) + "), called" + (called_at.empty() ? "" : " at " + called_at) +
               " during ";
    text += DescribeSite(activity.sites[depth - 1]);
    for (int i = depth - 2; i >= 0; --i) text += ", called during " + DescribeSite(activity.sites[i]);
    return text;
}

CallGuard::SiteScope::SiteScope(CallGuard& guard, const CallSite& site)
    : guard_(guard),
      was_in_module_(guard.activity_->in_module),
      was_service_caller_(guard.activity_->service_caller),
      was_service_(guard.activity_->service) {
    CallActivity& activity = *guard.activity_;
    // A service that calls back into the module: the module's code runs again.
    activity.service_caller = 0;
    int depth = activity.depth;
    if (depth < CallActivity::kDeepestSites) activity.sites[depth] = site;
    if (depth == 0) {
        activity.started = LONG(GetTickCount());
        InterlockedIncrement(&activity.turns);
    }
    activity.depth = depth + 1;
    activity.in_module = 1;
}

CallGuard::SiteScope::~SiteScope() {
    CallActivity& activity = *guard_.activity_;
    activity.in_module = was_in_module_;
    activity.service = was_service_;
    activity.service_caller = was_service_caller_;
    int depth = activity.depth - 1;
    activity.depth = depth;
    if (depth == 0) InterlockedIncrement(&activity.turns);
}

void CallGuard::EndCall(const std::string& what, const void* caller) {
    ended_by_ = what;
    ended_at_ = caller;
    // Continuable, since the guard's landing resumes it elsewhere; should a
    // handler of the module's own resume it here, the call goes no further.
    RaiseException(kEndedCallCode, 0, 0, nullptr);
    for (;;) Sleep(INFINITE);
}

// A thread the host has given up on parks here when it comes back into host
// code: it never runs again, and leaves nothing half-changed.
void CallGuard::ParkIfAbandoned() {
    if (abandon_thread_id_ != GetCurrentThreadId()) return;
    parked_thread_id_ = GetCurrentThreadId();
    for (;;) Sleep(INFINITE);
}

CallGuard::HostScope::HostScope(CallGuard* guard, int service, const void* caller)
    : guard_(guard), was_in_module_(false) {
    if (!guard_ || !guard_->OnGuardThread()) {
        guard_ = nullptr;
        return;
    }
    guard_->ParkIfAbandoned();
    CallActivity& activity = *guard_->activity_;
    was_in_module_ = activity.in_module;
    was_service_caller_ = activity.service_caller;
    was_service_ = activity.service;
    activity.in_module = 0;
    if (service >= 0 && caller) {
        activity.service = service;
        activity.service_caller = LONG(uintptr_t(caller));
    }
}

CallGuard::HostScope::~HostScope() {
    if (!guard_) return;
    guard_->ParkIfAbandoned();
    CallActivity& activity = *guard_->activity_;
    activity.in_module = was_in_module_;
    activity.service = was_service_;
    activity.service_caller = was_service_caller_;
}

std::string DescribeAddress(const void* address) {
    HMODULE module = nullptr;
    wchar_t path[MAX_PATH];
    if (GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                           static_cast<LPCWSTR>(address), &module) &&
        GetModuleFileNameW(module, path, MAX_PATH)) {
        return DescribeModuleOffset(Utf8(path), uint32_t(uintptr_t(address) - uintptr_t(module)));
    }
    return Hex(uint32_t(uintptr_t(address)), 8);
}

std::optional<uint32_t> OffsetIn(HMODULE module, const void* address) {
    HMODULE holding = nullptr;
    if (!module ||
        !GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                            static_cast<LPCWSTR>(address), &holding) ||
        holding != module)
        return std::nullopt;
    return uint32_t(uintptr_t(address) - uintptr_t(module));
}

std::string DescribeException(const EXCEPTION_RECORD& record) {
    std::string name;
    switch (record.ExceptionCode) {
    case EXCEPTION_ACCESS_VIOLATION: {
        name = "access violation";
        if (record.NumberParameters >= 2) {
            ULONG_PTR how = record.ExceptionInformation[0];
            name += how == 1 ? " writing " : how == 8 ? " executing " : " reading ";
            name += Hex(uint32_t(record.ExceptionInformation[1]), 8);
        }
        break;
    }
    case EXCEPTION_INT_DIVIDE_BY_ZERO: name = "integer divide by zero"; break;
    case EXCEPTION_INT_OVERFLOW: name = "integer overflow"; break;
    case EXCEPTION_ILLEGAL_INSTRUCTION: name = "illegal instruction"; break;
    case EXCEPTION_PRIV_INSTRUCTION: name = "privileged instruction"; break;
    case EXCEPTION_STACK_OVERFLOW: name = "stack overflow"; break;
    case EXCEPTION_ARRAY_BOUNDS_EXCEEDED: name = "array bounds exceeded"; break;
    case EXCEPTION_DATATYPE_MISALIGNMENT: name = "misaligned data"; break;
    case EXCEPTION_IN_PAGE_ERROR: name = "in-page error"; break;
    case EXCEPTION_BREAKPOINT: name = "breakpoint"; break;
    case EXCEPTION_SINGLE_STEP: name = "single step"; break;
    case EXCEPTION_FLT_DENORMAL_OPERAND: name = "floating-point denormal operand"; break;
    case EXCEPTION_FLT_DIVIDE_BY_ZERO: name = "floating-point divide by zero"; break;
    case EXCEPTION_FLT_INEXACT_RESULT: name = "floating-point inexact result"; break;
    case EXCEPTION_FLT_INVALID_OPERATION: name = "floating-point invalid operation"; break;
    case EXCEPTION_FLT_OVERFLOW: name = "floating-point overflow"; break;
    case EXCEPTION_FLT_STACK_CHECK: name = "floating-point stack check"; break;
    case EXCEPTION_FLT_UNDERFLOW: name = "floating-point underflow"; break;
    default: name = "exception"; break;
    }
    return name + " (" + Hex(uint32_t(record.ExceptionCode), 8) + ")";
}

}  // namespace host
