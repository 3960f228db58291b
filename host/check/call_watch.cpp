/*
 * Judges each probed call of a module by what it did to the host's registers, floating-point
 * settings and services table, and by the bad pointers and system calls noted meanwhile. The
 * constructor puts checked services into the host's table and starts listening; the destructor
 * undoes both. Observe gets each call after it has returned, records its time, judges state and
 * table, then places what waits in pending_. Entries there can come from other threads, so a mutex
 * guards it. Note counts every violation but describes only the first of its kind.
 */
#include "call_watch.h"

#include <atomic>
#include <cstring>

#include "records.h"
#include "text_utilities.h"

namespace host {

namespace {

// MXCSR bits 0 to 5 are sticky exception flags any arithmetic may raise;
// the rest (masks, rounding, flush-to-zero, denormals-are-zero) is settings.
constexpr uint32_t kMxcsrSettings = 0xFFC0;

std::string X87Precision(uint16_t control) {
    // Bits 8 and 9 hold the precision: a control word of 0x027F gives 2, which is 53-bit. The
    // value 1 falls through to "reserved".
    switch ((control >> 8) & 3) {
    case 0: return "24-bit";
    case 2: return "53-bit";
    case 3: return "64-bit";
    }
    return "reserved";
}

std::string SseRounding(uint32_t mxcsr) {
    static const char* const names[] = {"to nearest", "down", "up", "toward zero"};
    // Bits 13 and 14 hold the rounding mode: 0x1F80 gives 0, to nearest, and 0x7F80 gives 3,
    // toward zero.
    return names[(mxcsr >> 13) & 3];
}

// The variable services write the value into the record they are handed:
// a pointer they cannot read or write is refused before they touch it, and
// named, where the host would fault inside its own code.
std::atomic<CallWatch*> watching{nullptr};
using VariableService = void(__stdcall*)(HostVariable*);
// The services that stood in the table before the checked ones replaced them, by position; only
// the positions in kCheckedServices are filled.
VariableService variable_services[kHostServicePositions];

// Returns null when the whole span is committed and writable. It goes region by region, because a
// record may start in writable memory and run on into a region with another protection. A span
// that wraps is refused at once: 16 bytes at 0xFFFFFFF8 would end at 8.
const char* PointerProblem(const void* pointer, size_t size) {
    auto* at = static_cast<const uint8_t*>(pointer);
    const uint8_t* end = at + size;
    if (end < at) return "an unreadable pointer";
    while (at < end) {
        MEMORY_BASIC_INFORMATION region;
        if (VirtualQuery(at, &region, sizeof region) != sizeof region || region.State != MEM_COMMIT ||
            (region.Protect & (PAGE_NOACCESS | PAGE_GUARD)))
            return "an unreadable pointer";
        if (!(region.Protect & (PAGE_READWRITE | PAGE_WRITECOPY | PAGE_EXECUTE_READWRITE | PAGE_EXECUTE_WRITECOPY)))
            return "a pointer to read-only memory";
        at = static_cast<const uint8_t*>(region.BaseAddress) + region.RegionSize;
    }
    return nullptr;
}

// The position is a template parameter because the service's signature has no room for it: each
// table entry needs a function of its own. The return and frame addresses are handed on so that
// PlacePending can tell the caller and the call it belongs to.
template <int Position>
void __stdcall CheckedVariableService(HostVariable* variable) {
    if (const char* problem = PointerProblem(variable, sizeof *variable)) {
        if (CallWatch* watch = watching.load())
            watch->BadPointer(Position, variable, problem, __builtin_return_address(0),
                              uintptr_t(__builtin_frame_address(0)));
        return;
    }
    variable_services[Position](variable);
}

const struct {
    int position;
    VariableService checked;
} kCheckedServices[] = {
    {kInitializeVariablePosition, CheckedVariableService<kInitializeVariablePosition>},
    {kLookupVariablePosition, CheckedVariableService<kLookupVariablePosition>},
};

}  // namespace

// Marks the sites whose times count as in a frame; a gauge callback does so for one service number
// alone. Mouse functions stay outside, though MustNotBlock includes them.
bool InFrame(const CallSite& site) {
    switch (site.kind) {
    case CallSite::kElementCallback: return true;
    case CallSite::kGaugeCallback: return site.number == kServiceUpdate;
    case CallSite::kRoutine:
        return site.routine == Routine::kUpdate || site.routine == Routine::kGenerate || site.routine == Routine::kDraw;
    default: return false;
    }
}

bool MustNotBlock(const CallSite& site) { return InFrame(site) || site.kind == CallSite::kMouseFunction; }

CallWatch::CallWatch(Host& host, ImportWatch& imports, HMODULE module)
    : host_(host), imports_(imports), module_(module) {
    // The table is handled as a plain array of pointers, and is saved before any entry changes so
    // that the destructor can put it back whole.
    auto* table = reinterpret_cast<void**>(host_.services());
    std::memcpy(host_services_, table, sizeof host_services_);
    for (const auto& service : kCheckedServices) {
        variable_services[service.position] = reinterpret_cast<VariableService>(table[service.position]);
        table[service.position] = reinterpret_cast<void*>(service.checked);
    }
    // Taken after the swap, so that JudgeServicesTable does not mistake the checked entries for a
    // module's writes.
    services_copy_ = *host_.services();
    watching = this;
    imports_.Follow(&host_.guard());
    // Set last: by the time a call can be observed, the table copy and the import watch are ready.
    // The destructor removes it first for the same reason.
    host_.guard().set_probe(this);
}

CallWatch::~CallWatch() {
    host_.guard().set_probe(nullptr);
    imports_.Follow(nullptr);
    watching = nullptr;
    std::memcpy(host_.services(), host_services_, sizeof host_services_);
}

Finding CallWatch::FindingAt(const char* rule, const void* at) const {
    Finding f;
    f.rule = rule;
    f.frame = frames_;
    TakePlace(module_, at, &f);
    return f;
}

void CallWatch::Note(Violation& violation, const char* rule, const std::string& what, const CallSite* site,
                     const void* at, const std::string& system_routine) {
    if (violation.count++) return;
    violation.first = what;
    violation.finding = FindingAt(rule, at);
    violation.finding.system_routine = system_routine;
    if (site) TakeSite(*site, &violation.finding);
}

void CallWatch::Observe(const CallSite& site, const ProbedCall& call) {
    ++calls_;
    // Calls that agree in these four values share one entry, so the site is described only on the
    // first. The seconds and frames lists grow together, and one index means the same call in
    // both.
    auto key = std::make_tuple(int(site.kind), int(site.routine), site.number, site.element);
    auto [entry, added] = times_.try_emplace(key);
    if (added) {
        entry->second.site = DescribeSite(site);
        TakeSite(site, &entry->second.finding);
        entry->second.in_frame = InFrame(site);
    }
    entry->second.seconds.push_back(call.seconds);
    entry->second.frames.push_back(frames_);
    const std::string& where = entry->second.site;
    JudgeMachineState(site, where, call);
    JudgeServicesTable(site, where, call);
    // Must come before PlacePending, which would otherwise leave this call's import calls waiting
    // for a later one.
    TakeImportCalls();
    PlacePending(site, where, call);
}

void CallWatch::JudgeMachineState(const CallSite& site, const std::string& where, const ProbedCall& call) {
    const MachineState &before = call.before, &after = call.after;
    const std::string in = " in " + where;
    auto note = [&](const char* rule, const std::string& what) {
        Note(machine_state_, rule, what + in, &site, call.function);
    };
    // The thunk notes ESP after pushing the arguments, and stdcall has the callee pop them. With
    // three arguments ESP must come back 12 higher; a callee that pops nothing gives -12, hence
    // the signed type.
    int32_t stack_error = int32_t(after.esp - (before.esp + 4 * call.argument_count));
    if (stack_error)
        note("ESP", "ESP came back " + std::to_string(stack_error) + " bytes from where stdcall leaves it (" +
                        std::to_string(4 * call.argument_count) + " bytes of arguments to pop)");
    const struct {
        const char* name;
        uint32_t before, after;
    } kept[] = {{"EBX", before.ebx, after.ebx},
                {"ESI", before.esi, after.esi},
                {"EDI", before.edi, after.edi},
                {"EBP", before.ebp, after.ebp}};
    for (const auto& r : kept)
        if (r.before != r.after)
            note(r.name,
                 std::string(r.name) + " not kept (" + Hex(r.before, 8) + " before, " + Hex(r.after, 8) + " after)");
    if (after.direction_flag()) note("direction flag", "the direction flag left set");
    if (before.x87_control() != after.x87_control())
        note("x87 control word", "x87 control word changed from " + Hex(before.x87_control(), 4) + " to " +
                                     Hex(after.x87_control(), 4) + " (precision " + X87Precision(before.x87_control()) +
                                     " to " + X87Precision(after.x87_control()) + ")");
    // The thunk notes the state before it pops a real result, so one value still on the stack is
    // right for such a call.
    int results = call.returns_real ? 1 : 0;
    if (after.x87_depth() != results)
        note("x87 stack", std::to_string(after.x87_depth()) + " values on the x87 stack where " +
                              std::to_string(results) + " belongs");
    // The exclusive or leaves only the bits that changed. From 0x1F80 to 0x1FA0 just a sticky flag
    // rose, which passes; from 0x1F80 to 0x7F80 the rounding changed, which is noted.
    if ((before.mxcsr ^ after.mxcsr) & kMxcsrSettings)
        note("MXCSR", "MXCSR changed from " + Hex(before.mxcsr, 4) + " to " + Hex(after.mxcsr, 4) + " (rounding " +
                          SseRounding(before.mxcsr) + " to " + SseRounding(after.mxcsr) + ")");
}

// A write is put back at once, so that the host keeps working and a later
// write is seen too.
void CallWatch::JudgeServicesTable(const CallSite& site, const std::string& where, const ProbedCall& call) {
    HostServices* table = host_.services();
    if (std::memcmp(table, &services_copy_, sizeof services_copy_) == 0) return;
    auto* now = reinterpret_cast<void**>(table);
    auto* was = reinterpret_cast<void**>(&services_copy_);
    for (int i = 0; i < kHostServicePositions; ++i)
        if (now[i] != was[i]) {
            // Names the first changed position only. The old value shown is the host's own service
            // from host_services_, not the checked one that stood in the table.
            Note(host_memory_, "services table",
                 "wrote into the host's services table at position " + std::to_string(i) + " (" + ServiceName(i) +
                     ", " + Hex(uint32_t(uintptr_t(host_services_[i])), 8) + " to " +
                     Hex(uint32_t(uintptr_t(now[i])), 8) + ") in " + where,
                 &site, call.function);
            break;
        }
    *table = services_copy_;
}

void CallWatch::BadPointer(int position, const void* pointer, const char* problem, const void* caller,
                           uintptr_t stack) {
    // Only queues the entry, because this can run in the middle of a call or on another thread; it
    // is judged once a call is observed.
    std::lock_guard lock(pending_mutex_);
    pending_.push_back({&host_memory_, "service pointer",
                        std::string("passed ") + problem + " (" + Hex(uint32_t(uintptr_t(pointer)), 8) + ") to " +
                            ServiceName(position) + " (services position " + std::to_string(position) + ")",
                        caller, stack, GetCurrentThreadId()});
}

void CallWatch::TakeImportCalls() {
    std::vector<ImportWatch::Call> calls = imports_.TakeCalls();
    if (calls.empty()) return;
    // Locked only after TakeCalls has returned, so the two watches' work does not overlap under
    // this mutex.
    std::lock_guard lock(pending_mutex_);
    for (ImportWatch::Call& c : calls) {
        bool blocking = c.kind == ImportWatch::Call::kBlocking;
        pending_.push_back({blocking ? &blocking_ : &thread_ending_, blocking ? "blocking call" : "thread ended",
                            std::move(c.what), c.caller, c.stack, c.thread, std::move(c.routine)});
    }
}

// What was made inside this call, on this thread, is the call's; what came
// from another thread (one the module started, or a timer's) is no call's.
void CallWatch::PlacePending(const CallSite& site, const std::string& where, const ProbedCall& call) {
    std::lock_guard lock(pending_mutex_);
    if (pending_.empty()) return;
    DWORD here = GetCurrentThreadId();
    // Returning true drops an entry, false keeps it for a later call. From another thread, a
    // blocking call is dropped uncounted, while other kinds are noted without a site.
    std::erase_if(pending_, [&](const Pending& p) {
        std::string place = p.caller ? ", at " + DescribeAddress(p.caller) : std::string();
        if (p.thread != here) {
            bool own = imports_.leftovers().OwnThread(p.thread);
            if (p.rule != &blocking_)
                Note(*p.rule, p.rule_name,
                     p.what + " on " + (own ? "a thread the module started" : "a thread of the system's") + place,
                     nullptr, p.caller);
            return true;
        }
        // The stack grows down, so what was made inside this call has a frame below its starting
        // ESP. If an outer call starts at 0x0019F000, makes an entry at 0x0019EF00, and a nested
        // call starts at 0x0019E000, the nested one leaves the entry waiting and the outer one
        // takes it.
        if (p.stack >= call.before.esp) return false;
        // A blocking call at a site that may block is dropped without being counted.
        if (p.rule != &blocking_ || MustNotBlock(site))
            Note(*p.rule, p.rule_name, p.what + ", in " + where + place, &site, p.caller, p.system_routine);
        return true;
    });
}

}  // namespace host
