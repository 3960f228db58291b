#include "measure.h"

#include "elements.h"

namespace bench {

std::vector<uint64_t> Sample(int n, const std::function<void()>& work, const std::function<void()>& between) {
    std::vector<uint64_t> cycles;
    cycles.reserve(n);
    for (int i = -n / 10; i < n; ++i) {
        if (between) between();
        uint64_t start = CycleTimer::Now();
        work();
        uint64_t end = CycleTimer::Now();
        if (i >= 0) cycles.push_back(end - start);
    }
    return cycles;
}

namespace {

// A stretch of work to time, and what runs untimed before it.
struct Timed {
    std::string what;
    std::function<void()> work;
    std::function<void()> before;
};

// Times every piece n times, interleaved, so that all of them meet the same
// conditions of the machine and their figures can be compared.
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

// The module's own parts of a frame, each called as the host calls it:
// guarded, on the guard's thread, where the whole measurement runs.
void AddModuleParts(host::PlacedGauge& gauge, std::vector<Timed>* pieces) {
    host::GaugeModule& module = gauge.module();
    host::CallGuard& guard = gauge.host().guard();
    auto part = [&](const char* what, const ElementHeader* element, std::function<void()> call) {
        host::CallSite site{.kind = element ? host::CallSite::kElementCallback : host::CallSite::kGaugeCallback,
                            .number = 6,
                            .record = element,
                            .module = &module};
        pieces->push_back({what, [&guard, site, call] { guard.Call(site, call); }, {}});
    };
    if (module.generation() == 2) {
        GaugeHeader* header = module.header();
        part("service 6", nullptr, [header] { header->gauge_callback(nullptr, 6, nullptr); });
    }
    host::VariableStore* store = &gauge.host().variables();
    for (auto [element, state] : module.tree) {
        switch (element->element_kind) {
        case kNeedle: {
            auto* needle = reinterpret_cast<NeedleElement*>(element);
            if (!needle->update_callback) break;
            // A callback may leave its reading in the source: refill it first, as the host does.
            part("needle callback", element, [needle] { needle->update_callback(&needle->source); });
            pieces->back().before = [needle, store] { store->Fill(needle->source.token, &needle->source.value); };
            break;
        }
        case kString: {
            auto* string = reinterpret_cast<StringElement*>(element);
            if (string->update_callback)
                part("string callback", element, [string] { string->update_callback(string); });
            break;
        }
        case kIcon: {
            auto* icon = reinterpret_cast<IconElement*>(element);
            if (icon->update_callback) part("icon callback", element, [icon] { icon->update_callback(icon); });
            break;
        }
        default: break;
        }
    }
}

}  // namespace

GaugeCost MeasureGauge(host::PlacedGauge& gauge, const std::function<void()>& step, const Measuring& measure) {
    std::vector<Timed> pieces{{"frame", [&gauge] { gauge.Frame(); }, step}};
    AddModuleParts(gauge, &pieces);
    std::vector<Spread> spreads;
    host::CallOutcome outcome = gauge.host().guard().Run([&] { spreads = SampleTogether(pieces, measure); });
    if (!outcome.completed) {
        gauge.module().Stop(outcome.failure);
        gauge.host().ReportStopped(gauge.module().path() + ": gauge stopped while measured: " + outcome.failure);
        return {};
    }
    GaugeCost cost{spreads[0]};
    for (size_t p = 1; p < pieces.size(); ++p) {
        cost.own += spreads[p].median;
        cost.parts.push_back({pieces[p].what, spreads[p].median});
    }
    return cost;
}

}  // namespace bench
