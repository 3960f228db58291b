/*
 * Turns what a host recorded during a run into lines of text: results go to the standard output,
 * faults and stopped gauges to the standard error. Repeats are folded by a linear search through a
 * vector, which keeps the order of first appearance. Fault texts, module names and sound files
 * pass through Printable first. PrintDescription stands apart and needs no host.
 */
#include "report.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

#include "describe_output.h"
#include "simulation.h"
#include "text_utilities.h"

namespace {

// Both kinds come from one list, so events and sounds keep their order relative to each other. An
// entry with neither pointer set prints nothing.
void PrintKeyEventsAndSounds(host::Host& host) {
    for (const host::GaugeOutput& output : host.KeyEventsAndSounds()) {
        if (const host::KeyEvent* e = output.key_event)
            std::printf("key event %s, value %d, from %s\n", host::DescribeKeyEvent(e->id).c_str(), int(e->value),
                        host::Printable(e->module).c_str());
        else if (const host::SoundCall* s = output.sound)
            std::printf("sound \"%s\", flags %s, from %s\n", host::Printable(s->file).c_str(),
                        host::Hex(s->flags).c_str(), host::Printable(s->module).c_str());
    }
}

}  // namespace

void ReportGaugeOutput(host::Host& host, bool quiet) {
    // Only this part heeds quiet; faults and stopped gauges are told either way.
    if (!quiet) PrintKeyEventsAndSounds(host);
    // A faulty element repeats its fault at every frame: each is told once.
    std::vector<std::pair<std::string, int>> faults;
    for (const std::string& fault : host.faults()) {
        auto same = std::find_if(faults.begin(), faults.end(), [&](const auto& f) { return f.first == fault; });
        if (same == faults.end())
            faults.emplace_back(fault, 1);
        else
            ++same->second;
    }
    // Faults A, B, A come out as "A (2 times)" and then "B". The temporary string behind c_str()
    // lives until the fprintf call has ended.
    for (const auto& [fault, times] : faults)
        std::fprintf(stderr, "host fault: %s%s\n", host::Printable(fault).c_str(),
                     times > 1 ? (" (" + std::to_string(times) + " times)").c_str() : "");
    for (const std::string& stopped : host.stopped())
        std::fprintf(stderr, "stopped: %s\n", host::Printable(stopped).c_str());
}

void ReportValues(host::Host& host) {
    const host::VariableStore& store = host.variables();
    std::printf("Variables the gauges read, after the run:\n");
    for (uint32_t token : store.read()) {
        uint64_t raw = store.Raw(token);
        std::string words = host::ValueInWords(token, raw);
        // Empty words mean there is no wording for this token, so the bits themselves are shown.
        if (words.empty()) {
            double real;
            // The same 64 bits are viewed as a double by copying them, since a pointer cast would
            // break the aliasing rules. Raw 0x3FF0000000000000, for example, shows as 1.
            std::memcpy(&real, &raw, sizeof real);
            std::printf("  %u: raw 0x%016llX (as a real %.10g); not kept by the simulation\n", unsigned(token),
                        static_cast<unsigned long long>(raw), real);
        } else {
            std::printf("  %u: %s\n", unsigned(token), words.c_str());
        }
    }
    // Told once each, with how often, in the order first sent.
    struct Sent {
        uint32_t id;
        std::string module;
        int times;
    };
    std::vector<Sent> sent;
    for (const host::KeyEvent& e : host.key_events()) {
        // The id and the module must both match, so one event sent by two modules gives two lines,
        // each with its own count.
        auto same =
            std::find_if(sent.begin(), sent.end(), [&](const Sent& s) { return s.id == e.id && s.module == e.module; });
        if (same == sent.end())
            sent.push_back({e.id, e.module, 1});
        else
            ++same->times;
    }
    std::printf("Key events the gauges sent:%s\n", sent.empty() ? " none" : "");
    for (const Sent& s : sent) {
        std::string meaning = host::KeyEventMeaning(s.id);
        std::printf("  0x%X %s, %s, from %s\n", unsigned(s.id),
                    meaning.empty() ? "(not acted on by the simulation)" : meaning.c_str(),
                    s.times == 1   ? "once"
                    : s.times == 2 ? "twice"
                                   : (std::to_string(s.times) + " times").c_str(),
                    host::Printable(s.module).c_str());
    }
}

void PrintDescription(const host::ModuleDescription& description, bool json) {
    // With fputs a percent sign in the description is plain text; as a printf format it would be
    // read as a conversion.
    std::fputs((json ? host::DescriptionJson(description) : host::DescriptionText(description)).c_str(), stdout);
}
