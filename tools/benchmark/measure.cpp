/*
 * Builds lists of timed pieces and turns their cycle counts into figures. MeasureGauge puts the
 * gauge's whole frame first, and AddModuleParts appends a piece for each callback it finds in the
 * module's records. SampleTogether runs the list in passes, one call of each piece per pass, and
 * returns the spreads in the order of the list. That shared order is what ties a figure back to
 * its callback.
 */
#include "measure.h"

#include "element_kinds.h"
#include "elements.h"

namespace bench {

std::vector<uint64_t> Sample(int n, const std::function<void()>& work, const std::function<void()>& between) {
    std::vector<uint64_t> cycles;
    cycles.reserve(n);
    // Negative turns are the warm-up: n = 20000 starts at -2000, so 2000 runs are made and dropped
    // before 20000 are kept. Below n = 10 the integer division gives 0 and there is no warm-up.
    for (int i = -n / 10; i < n; ++i) {
        if (between) between();
        uint64_t start = CycleTimer::Now();
        work();
        uint64_t end = CycleTimer::Now();
        if (i >= 0) cycles.push_back(end - start);
    }
    return cycles;
}

std::vector<Spread> SampleTogether(const std::vector<Timed>& pieces, const Measuring& measure) {
    std::vector<std::vector<uint64_t>> cycles(pieces.size());
    for (int i = -measure.n / 10; i < measure.n; ++i) {
        for (size_t p = 0; p < pieces.size(); ++p) {
            if (pieces[p].before) pieces[p].before();
            uint64_t start = CycleTimer::Now();
            pieces[p].work();
            uint64_t end = CycleTimer::Now();
            if (i >= 0) cycles[p].push_back(end - start);
        }
    }
    std::vector<Spread> spreads;
    for (auto& c : cycles) spreads.push_back(SpreadOf(std::move(c), measure.timer, measure.overhead));
    return spreads;
}

namespace {

// The module's own parts of a frame, each called as the host calls it:
// guarded, on the guard's thread, where the whole measurement runs.
void AddModuleParts(host::PlacedGauge& gauge, std::vector<Timed>* pieces) {
    host::GaugeModule& module = gauge.module();
    host::CallGuard& guard = gauge.host().guard();
    auto part = [&](const char* what, const ElementHeader* element, std::function<void()> call) {
        const host::ElementState* state = element ? &module.elements[element] : nullptr;
        host::CallSite site{.kind = element ? host::CallSite::kElementCallback : host::CallSite::kGaugeCallback,
                            .number = 6,
                            .element = state ? state->number : -1,
                            .element_kind = element ? element->element_kind : 0};
        // The site and the call are captured by value because the piece runs after this function
        // has returned; the guard is held by reference and must outlive the list.
        pieces->push_back({what, [&guard, site, call] { guard.Call(site, call); }, {}});
    };
    if (module.generation() == 2) {
        GaugeHeader* header = module.header();
        part("service 6", nullptr, [header] { header->gauge_callback(nullptr, 6, nullptr); });
    }
    host::VariableStore* store = &gauge.host().variables();
    using ReadingCallback = double(__stdcall*)(void*);
    for (auto [element, state] : module.tree) {
        const host::ElementKindInfo* kind = host::ElementKindOf(element->element_kind);
        if (!kind) continue;
        auto* record = reinterpret_cast<uint8_t*>(element);
        for (const host::KindCallback& c : kind->callbacks) {
            // The callback's address is read once, while the list is built, so a callback
            // installed in the record later is not the one timed.
            auto callback = *reinterpret_cast<ReadingCallback*>(record + c.offset);
            if (!callback) continue;
            auto* handed =
                c.handed >= 0 ? reinterpret_cast<HostVariable*>(record + kind->variables[c.handed].offset) : nullptr;
            void* argument = handed ? static_cast<void*>(handed) : static_cast<void*>(element);
            // The joined name is a temporary that lives until the end of this statement, long
            // enough for Timed to copy it into its own string.
            part((std::string(kind->name) + " " + c.role).c_str(), element,
                 [callback, argument] { callback(argument); });
            // A callback may leave its reading in its variable: refill it first, as the host does.
            if (handed) pieces->back().before = [handed, store] { store->Fill(handed->token, &handed->value); };
        }
    }
}

}  // namespace

GaugeCost MeasureGauge(host::PlacedGauge& gauge, const std::function<void()>& step, const Measuring& measure) {
    std::vector<Timed> pieces{{"frame", [&gauge] { gauge.Frame(); }, step}};
    AddModuleParts(gauge, &pieces);
    std::vector<Spread> spreads;
    // The spreads are filled only if the whole run succeeds. After a failure they may be empty, so
    // the branch below returns a zero cost before anything indexes them.
    host::Status measured = gauge.host().guard().Run([&] { spreads = SampleTogether(pieces, measure); });
    if (!measured) {
        gauge.module().Stop(measured.message());
        gauge.host().ReportStopped(gauge.module().path() + ": gauge stopped while measured: " + measured.message());
        return {};
    }
    GaugeCost cost{spreads[0]};
    // Starts at 1 because piece 0 is the whole frame. Parts with medians of 0.4 and 0.2 us give an
    // own cost of 0.6.
    for (size_t p = 1; p < pieces.size(); ++p) {
        cost.own += spreads[p].median;
        cost.parts.push_back({pieces[p].what, spreads[p].median});
    }
    return cost;
}

}  // namespace bench
