/*
 * Judges every probed call after it returns. Observe files the call's time under its site, then
 * compares the machine state, the services table and the import counts with what they were before.
 * The table and counts are baselines shared between calls, so each judge brings its own back in
 * step, and one change is charged to one call. Broken rules are kept as a first description and a
 * count.
 */
#include "call_watch.h"

#include <cstring>

#include "records.h"
#include "text_utilities.h"

namespace host {

namespace {

// MXCSR bits 0 to 5 are sticky exception flags any arithmetic may raise;
// the rest (masks, rounding, flush-to-zero, denormals-are-zero) is settings.
constexpr uint32_t kMxcsrSettings = 0xFFC0;

// Only the first description is kept; later ones just raise the count.
void Note(Violation& violation, const std::string& what) {
    if (violation.count++ == 0) violation.first = what;
}

std::string X87Precision(uint16_t control) {
    // Bits 8 and 9 hold the precision: 0x027F gives 2, 53-bit. The value 1 is reserved.
    switch ((control >> 8) & 3) {
    case 0: return "24-bit";
    case 2: return "53-bit";
    case 3: return "64-bit";
    }
    return "reserved";
}

std::string SseRounding(uint32_t mxcsr) {
    static const char* const names[] = {"to nearest", "down", "up", "toward zero"};
    // Bits 13 and 14 hold the rounding: 0x1F80 gives 0, to nearest, and 0x7F80 gives 3, toward
    // zero.
    return names[(mxcsr >> 13) & 3];
}

}  // namespace

bool InFrame(const CallSite& site) {
    switch (site.kind) {
    case CallSite::kElementCallback: return true;
    case CallSite::kGaugeCallback: return site.number == kServiceUpdate;
    case CallSite::kRoutine:
        // The names are compared as text, so a routine name reworded where the site is made would
        // silently drop out of the frame rules.
        return std::strcmp(site.routine, "update routine") == 0 || std::strcmp(site.routine, "generate routine") == 0 ||
               std::strcmp(site.routine, "draw routine") == 0;
    default: return false;
    }
}

// The table copy and the counts are taken before the probe is set, so the first observed call
// already has a baseline.
CallWatch::CallWatch(Host& host, const ImportWatch& imports)
    : host_(host), imports_(imports), services_copy_(*host.services()), import_counts_(imports.Counts()) {
    host_.guard().set_probe(this);
}

// The guard holds a plain pointer to this object, so it must be cleared before the object goes.
CallWatch::~CallWatch() { host_.guard().set_probe(nullptr); }

void CallWatch::Observe(const CallSite& site, const ProbedCall& call) {
    ++calls_;
    // The routine's name enters the key as a pointer, not as text: equal names at two addresses
    // would be timed apart.
    auto key = std::make_tuple(int(site.kind), static_cast<const void*>(site.routine), site.number, site.record);
    auto [entry, added] = times_.try_emplace(key);
    // The site is described once, on its first call; later calls only add their seconds.
    if (added) {
        entry->second.site = DescribeSite(site);
        entry->second.in_frame = InFrame(site);
    }
    entry->second.seconds.push_back(call.seconds);
    const std::string& where = entry->second.site;
    JudgeMachineState(where, call);
    JudgeServicesTable(where);
    JudgeImports(site, where);
}

void CallWatch::JudgeMachineState(const std::string& site, const ProbedCall& call) {
    const MachineState &before = call.before, &after = call.after;
    const std::string in = " in " + site;
    // The state before is taken with the arguments already pushed, and stdcall has the callee pop
    // them. With two arguments and ESP 0x1000 before, 0x1008 is right; a callee that pops nothing
    // gives -8.
    int32_t stack_error = int32_t(after.esp - (before.esp + 4 * call.argument_count));
    if (stack_error)
        Note(machine_state_, "ESP came back " + std::to_string(stack_error) + " bytes from where stdcall leaves it (" +
                                 std::to_string(4 * call.argument_count) + " bytes of arguments to pop)" + in);
    const struct {
        const char* name;
        uint32_t before, after;
    } kept[] = {{"EBX", before.ebx, after.ebx},
                {"ESI", before.esi, after.esi},
                {"EDI", before.edi, after.edi},
                {"EBP", before.ebp, after.ebp}};
    for (const auto& r : kept)
        if (r.before != r.after)
            Note(machine_state_, std::string(r.name) + " not kept (" + Hex(r.before, 8) + " before, " +
                                     Hex(r.after, 8) + " after)" + in);
    if (after.direction_flag()) Note(machine_state_, "the direction flag left set" + in);
    if (before.x87_control() != after.x87_control())
        Note(machine_state_, "x87 control word changed from " + Hex(before.x87_control(), 4) + " to " +
                                 Hex(after.x87_control(), 4) + " (precision " + X87Precision(before.x87_control()) +
                                 " to " + X87Precision(after.x87_control()) + ")" + in);
    // A real result is still on the x87 stack when the state after is noted, so one value belongs
    // there; otherwise the stack must be empty.
    int results = call.returns_real ? 1 : 0;
    if (after.x87_depth() != results)
        Note(machine_state_, std::to_string(after.x87_depth()) + " values on the x87 stack where " +
                                 std::to_string(results) + " belongs" + in);
    // A change from 0x1F80 to 0x1FA0 touches only a sticky flag and passes; 0x9F80 differs in a
    // settings bit and is noted.
    if ((before.mxcsr ^ after.mxcsr) & kMxcsrSettings)
        Note(machine_state_, "MXCSR changed from " + Hex(before.mxcsr, 4) + " to " + Hex(after.mxcsr, 4) +
                                 " (rounding " + SseRounding(before.mxcsr) + " to " + SseRounding(after.mxcsr) + ")" +
                                 in);
}

// A write is put back at once, so that the host keeps working and a later
// write is seen too.
void CallWatch::JudgeServicesTable(const std::string& site) {
    HostServices* table = host_.services();
    if (std::memcmp(table, &services_copy_, sizeof services_copy_) == 0) return;
    auto* now = reinterpret_cast<void**>(table);
    auto* was = reinterpret_cast<void**>(&services_copy_);
    // The table is walked as an array of pointers to name the first changed position. Stopping
    // there counts one violation per call, however many entries were overwritten.
    for (int i = 0; i < kHostServicePositions; ++i)
        if (now[i] != was[i]) {
            Note(host_memory_, "wrote into the host's services table at position " + std::to_string(i) + " (" +
                                   ServiceName(i) + ", " + Hex(uint32_t(uintptr_t(was[i])), 8) + " to " +
                                   Hex(uint32_t(uintptr_t(now[i])), 8) + ") in " + site);
            break;
        }
    *table = services_copy_;
}

void CallWatch::JudgeImports(const CallSite& site, const std::string& where) {
    std::vector<uint32_t> counts = imports_.Counts();
    if (counts == import_counts_) return;
    for (size_t i = 0; i < counts.size(); ++i)
        if (counts[i] != import_counts_[i] && InFrame(site))
            Note(blocking_, "called " + imports_.Names()[i] + ", which can block, in " + where);
    // The baseline moves on even when the call was outside a frame; otherwise its count would be
    // blamed on the next call inside one.
    import_counts_ = counts;
}

}  // namespace host
