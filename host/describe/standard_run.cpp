#include "standard_run.h"

#include <algorithm>

#include "interface_names.h"
#include "leftovers.h"
#include "one_gauge_run.h"
#include "process_census.h"
#include "record_reader.h"
#include "variable_tokens.h"

namespace host {

namespace {

void AddOnce(std::vector<uint32_t>& tokens, uint32_t token) {
    if (std::find(tokens.begin(), tokens.end(), token) == tokens.end()) tokens.push_back(token);
}

// What the host said of the gauge, each told once.
void NoteSaid(const std::vector<std::string>& said, ModuleDescription* d) {
    for (const std::string& s : said)
        if (std::find(d->stopped.begin(), d->stopped.end(), s) == d->stopped.end()) d->stopped.push_back(s);
}

// What the host said of the gauge if it stopped it: later runs click it no more.
void NoteStopped(const Host& host, ModuleDescription* d) {
    NoteSaid(host.stopped(), d);
    d->halted = d->halted || !host.stopped().empty();
}

void NoteVariables(OneGaugeRun& run, ModuleDescription* d) {
    for (const ServiceCall& call : run.host().calls()) {
        if (!AsksForVariable(call)) continue;
        Result<uint32_t> token = RequestedToken(run.gauge().module(), call);
        if (!token) {
            d->problems.push_back(token.message());
            continue;
        }
        AddOnce(call.position == kInitializeVariablePosition ? d->initialized_tokens : d->looked_up_tokens, *token);
    }
}

// Where a click of `kind` reaches the area, as gaugecheck clicks it too.
std::optional<PlacedGauge::Point> PointReaching(PlacedGauge& gauge, const AreaDescription& area, uint32_t kind) {
    for (const PlacedGauge::PlacedArea& placed : gauge.ChildAreas())
        if (placed.index == area.index) return gauge.PointReaching(placed, kind);
    return std::nullopt;
}

// A fresh load of the module with what it leaves behind at its end watched
// from its loading on, as a runner watches it: when the run is done the
// module is unloaded, and what went wrong in its end and what it left
// running are told as the host tells them. Memory it took for good is told
// too, and ends the description's runs: the loads after it could not have
// what they need.
class WatchedRun {
public:
    WatchedRun(const std::string& path, double hang_seconds, ModuleDescription* d)
        : path_(path), committed_before_(CommittedPrivateBytes()), run_(path, hang_seconds), d_(d) {
        if (run_.placed()) watch_.leftovers().Hold(run_.gauge().module().handle());
    }
    ~WatchedRun() {
        NoteStopped(run_.host(), d_);
        // A stopped module gets no unloading: what it left is ended, not told.
        bool stopped = !run_.host().stopped().empty();
        run_.panel().Unload();
        std::vector<std::string> said = run_.host().stopped();
        for (const Leftovers::Left& left : watch_.leftovers().Settle())
            if (!stopped) said.push_back(LeftAtUnloading(path_, left.what));
        if (std::optional<std::string> memory = MemoryLeftBehind(path_, committed_before_); memory && !stopped) {
            said.push_back(*memory);
            d_->halted = true;
        }
        NoteSaid(said, d_);
    }
    WatchedRun(const WatchedRun&) = delete;
    WatchedRun& operator=(const WatchedRun&) = delete;

    OneGaugeRun& run() { return run_; }

private:
    std::string path_;
    int64_t committed_before_;
    LeftoversWatch watch_;  // made first: the module is bound through it
    OneGaugeRun run_;
    ModuleDescription* d_;
};

// The gauge as drawn now, alone on a canvas of its size.
Canvas Picture(OneGaugeRun& run) {
    Canvas canvas;
    canvas.Reset(run.gauge().width(), run.gauge().height(), 0);
    run.panel().Draw(canvas);
    return canvas;
}

const std::string kStoppedBefore = "the gauge was stopped before it (see stopped)";

// The first kind of click the area takes, or nullptr with the reason it
// cannot be clicked at all.
const ClickKind* KindFor(const AreaDescription& area, std::string* why_not) {
    for (const ClickKind& k : ClickKinds())
        if (area.event_flags & k.flag) {
            if (area.function) return &k;
            *why_not = "it has no mouse function";
            return nullptr;
        }
    *why_not = "its event flags take no click";
    return nullptr;
}

// Clicks the area with the first kind of click it takes, at a point that
// reaches it, noting where and how in *click; false, with the reason in
// click->not_clicked, when it cannot be clicked.
bool ClickArea(OneGaugeRun& run, const AreaDescription& area, AreaClick* click) {
    const ClickKind* kind = KindFor(area, &click->not_clicked);
    if (!kind) return false;
    std::optional<PlacedGauge::Point> point = PointReaching(run.gauge(), area, kind->flag);
    if (!point) {
        click->not_clicked = "no point of its box on the gauge reaches it (off the gauge, or under earlier areas)";
        return false;
    }
    click->kind = kind->name;
    click->x = point->x;
    click->y = point->y;
    run.panel().Click(click->x, click->y, kind->flag);
    return true;
}

// A freshly loaded gauge, started, one frame, then each area of `order`
// clicked and followed by a frame. An Error when it cannot be made so.
Status Prepare(OneGaugeRun& run, const std::vector<const AreaDescription*>& order, ModuleDescription* d) {
    if (!run.placed()) return run.placed();
    run.host().record_calls = false;
    run.panel().Start();
    run.panel().Frame();
    for (const AreaDescription* area : order) {
        AreaClick first;
        if (!ClickArea(run, *area, &first))
            return Failure("area " + std::to_string(area->index) + ", clicked first: " + first.not_clicked);
        run.panel().Frame();
    }
    NoteStopped(run.host(), d);
    if (d->halted) return Failure(kStoppedBefore);
    return {};
}

// The picture a prepared gauge shows a frame later with no further click:
// what a click's picture is held against. Empty when it cannot be drawn.
Canvas Unclicked(const std::string& path, double hang_seconds, const std::vector<const AreaDescription*>& order,
                 ModuleDescription* d) {
    if (d->halted) return {};
    WatchedRun watched(path, hang_seconds, d);
    OneGaugeRun& run = watched.run();
    if (!Prepare(run, order, d)) return {};
    run.panel().Frame();
    return Picture(run);
}

AreaClick ClickOnce(const std::string& path, double hang_seconds, const AreaDescription& area,
                    const std::vector<const AreaDescription*>& order, const Canvas& unclicked, ModuleDescription* d) {
    AreaClick click;
    click.area = area.index;
    if (!KindFor(area, &click.not_clicked)) return click;
    if (d->halted) {
        click.not_clicked = kStoppedBefore;
        return click;
    }
    WatchedRun watched(path, hang_seconds, d);
    OneGaugeRun& run = watched.run();
    if (Status prepared = Prepare(run, order, d); !prepared) {
        click.not_clicked = prepared.message();
        return click;
    }
    run.host().ClearLogs();
    if (!ClickArea(run, area, &click)) return click;
    for (const KeyEvent& e : run.host().key_events()) click.key_events.push_back({e.id, e.value});
    for (const SoundCall& s : run.host().sounds()) click.sounds.push_back({s.file, s.flags});
    click.faults = run.host().faults();
    run.panel().Frame();
    NoteStopped(run.host(), d);
    click.changes_picture = !d->halted && !unclicked.pixels.empty() && Picture(run).pixels != unclicked.pixels;
    return click;
}

std::vector<AreaClick> ClickEach(const std::string& path, double hang_seconds,
                                 const std::vector<const AreaDescription*>& order, ModuleDescription* d) {
    Canvas unclicked = Unclicked(path, hang_seconds, order, d);
    std::vector<AreaClick> clicks;
    for (const AreaDescription& area : d->areas)
        if (area.kind == kChild) clicks.push_back(ClickOnce(path, hang_seconds, area, order, unclicked, d));
    return clicks;
}

// Whether a click does more after the working order than as loaded: a key
// event where there was none, anything sent where there was nothing, or a
// change to what the gauge shows where there was none.
bool Woken(const AreaClick& as_loaded, const AreaClick& after) {
    return (as_loaded.key_events.empty() && !after.key_events.empty()) ||
           (!as_loaded.SentSomething() && after.SentSomething()) ||
           (!as_loaded.changes_picture && after.changes_picture);
}

// A knob turned further may wake more (a transponder's mode knob: OFF, SBY,
// ON); this many clicks of one control are the most tried.
constexpr int kMostRepeats = 4;

// A control that, clicked as loaded, sends no key event but changes the
// gauge (a power knob, a mode knob) is tried as the working order, clicked
// once and then again while each more click wakes more of the other areas;
// the order after which most other areas do more is kept.
void FindWorkingOrder(const std::string& path, double hang_seconds, ModuleDescription* d) {
    size_t best = 0;
    for (const AreaClick& candidate : d->clicks) {
        if (candidate.kind.empty() || !candidate.key_events.empty() || !candidate.changes_picture) continue;
        auto area = std::find_if(d->areas.begin(), d->areas.end(),
                                 [&](const AreaDescription& a) { return a.index == candidate.area; });
        std::vector<const AreaDescription*> order;
        size_t woken_before = 0;
        while (order.size() < kMostRepeats) {
            order.push_back(&*area);
            std::vector<AreaClick> after = ClickEach(path, hang_seconds, order, d);
            size_t woken = 0;
            for (size_t i = 0; i < after.size() && i < d->clicks.size(); ++i)
                if (after[i].area != candidate.area && Woken(d->clicks[i], after[i])) ++woken;
            if (woken <= woken_before) break;
            woken_before = woken;
            if (woken > best) {
                best = woken;
                d->working_order.assign(order.size(), candidate.area);
                d->working_clicks = std::move(after);
            }
        }
    }
}

}  // namespace

Result<ModuleDescription> DescribeModule(const std::string& path, double hang_seconds) {
    ModuleDescription d;
    d.path = path;
    {
        WatchedRun watched(path, hang_seconds, &d);
        OneGaugeRun& run = watched.run();
        if (!run.placed()) return run.placed().error();
        GaugeModule& module = run.gauge().module();
        ReadRecords(module, &d);
        run.panel().Start();
        for (int i = 0; i < kObservedFrames; ++i) run.panel().Frame();
        d.observed_frames = kObservedFrames;
        // Under the guard, as drawing is: the frames may have left the records unreadable.
        Status read = run.host().guard().Run([&] {
            if (module.generation() == 1) {
                for (const MouseRegistration& r : module.mouse_lists)
                    if (r.registered && r.header == module.header()) ReadAreaList(module, r.list, &d);
                if (!d.area_list_offset) d.problems.push_back("the install routine registered no mouse-area list");
            }
            NoteVariables(run, &d);
        });
        if (!read && !run.gauge().stopped()) run.gauge().Stop(read.message());
        for (const std::string& fault : run.host().faults())
            if (std::find(d.run_faults.begin(), d.run_faults.end(), fault) == d.run_faults.end())
                d.run_faults.push_back(fault);
    }
    d.clicks = ClickEach(path, hang_seconds, {}, &d);
    FindWorkingOrder(path, hang_seconds, &d);
    return d;
}

}  // namespace host
