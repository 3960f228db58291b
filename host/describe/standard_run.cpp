#include "standard_run.h"

#include <algorithm>

#include "interface_names.h"
#include "one_gauge_run.h"
#include "record_reader.h"
#include "variable_tokens.h"

namespace host {

namespace {

void AddOnce(std::vector<uint32_t>& tokens, uint32_t token) {
    if (std::find(tokens.begin(), tokens.end(), token) == tokens.end()) tokens.push_back(token);
}

// What the host said of the gauge if it stopped it, each told once.
void NoteStopped(const Host& host, ModuleDescription* d) {
    for (const std::string& s : host.stopped())
        if (std::find(d->stopped.begin(), d->stopped.end(), s) == d->stopped.end()) d->stopped.push_back(s);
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

AreaClick ClickOnce(const std::string& path, double hang_seconds, const AreaDescription& area, ModuleDescription* d) {
    AreaClick click;
    click.area = area.index;
    const ClickKind* kind = nullptr;
    for (const ClickKind& k : ClickKinds())
        if (area.event_flags & k.flag) {
            kind = &k;
            break;
        }
    if (!kind) {
        click.not_clicked = "its event flags take no click";
        return click;
    }
    if (!area.function) {
        click.not_clicked = "it has no mouse function";
        return click;
    }
    if (!d->stopped.empty()) {
        click.not_clicked = "the gauge was stopped before it (see stopped)";
        return click;
    }
    OneGaugeRun run(path, hang_seconds);
    if (!run.placed()) {
        click.not_clicked = run.placed().message();
        return click;
    }
    run.host().record_calls = false;
    run.panel().Start();
    run.panel().Frame();
    NoteStopped(run.host(), d);
    if (!d->stopped.empty()) {
        click.not_clicked = "the gauge was stopped before it (see stopped)";
        return click;
    }
    std::optional<PlacedGauge::Point> point = PointReaching(run.gauge(), area, kind->flag);
    if (!point) {
        click.not_clicked = "no point of its box on the gauge reaches it (off the gauge, or under earlier areas)";
        return click;
    }
    run.host().ClearLogs();
    click.kind = kind->name;
    click.x = point->x;
    click.y = point->y;
    run.panel().Click(click.x, click.y, kind->flag);
    for (const KeyEvent& e : run.host().key_events()) click.key_events.push_back({e.id, e.value});
    for (const SoundCall& s : run.host().sounds()) click.sounds.push_back({s.file, s.flags});
    click.faults = run.host().faults();
    NoteStopped(run.host(), d);
    return click;
}

}  // namespace

Result<ModuleDescription> DescribeModule(const std::string& path, double hang_seconds) {
    ModuleDescription d;
    d.path = path;
    {
        OneGaugeRun run(path, hang_seconds);
        if (!run.placed()) return run.placed().error();
        GaugeModule& module = run.gauge().module();
        ReadRecords(module, &d);
        run.panel().Start();
        for (int i = 0; i < kObservedFrames; ++i) run.panel().Frame();
        d.observed_frames = kObservedFrames;
        if (module.generation() == 1) {
            for (const MouseRegistration& r : module.mouse_lists)
                if (r.registered && r.header == module.header()) ReadAreaList(module, r.list, &d);
            if (!d.area_list_offset) d.problems.push_back("the install routine registered no mouse-area list");
        }
        NoteVariables(run, &d);
        for (const std::string& fault : run.host().faults())
            if (std::find(d.run_faults.begin(), d.run_faults.end(), fault) == d.run_faults.end())
                d.run_faults.push_back(fault);
        NoteStopped(run.host(), &d);
    }
    for (const AreaDescription& area : d.areas)
        if (area.kind == kChild) d.clicks.push_back(ClickOnce(path, hang_seconds, area, &d));
    return d;
}

}  // namespace host
