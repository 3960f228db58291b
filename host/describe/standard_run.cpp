#include "standard_run.h"

#include <algorithm>

#include "interface_names.h"
#include "panel.h"
#include "record_reader.h"

namespace host {

namespace {

// Points of a box tried when its centre goes to another area: at most this
// many a side, so a huge box costs no more than a small one.
constexpr int kProbesPerSide = 64;

void AddOnce(std::vector<uint32_t>& tokens, uint32_t token) {
    if (std::find(tokens.begin(), tokens.end(), token) == tokens.end()) tokens.push_back(token);
}

// A panel of this one module, started at in-flight values with the bus on.
struct OneGaugePanel {
    Host host;
    Panel panel{host};
    bool placed = false;

    // A module whose start-up fails is placed as a stopped gauge: not placed here.
    OneGaugePanel(const std::string& path, double hang_seconds, bool record_calls, std::string* error) {
        host.pass_sounds_on = false;
        host.record_calls = record_calls;
        host.guard().set_hang_seconds(hang_seconds);
        panel.simulation().SetBus(true);
        Status placing = panel.Place(path, 0, 0, 0, 0);
        if (!placing) *error = placing.message();
        placed = placing && panel.size() == 1;
    }
    // What the host said of the gauge if it stopped it, each told once.
    void NoteStopped(ModuleDescription* d) {
        for (const std::string& s : host.stopped())
            if (std::find(d->stopped.begin(), d->stopped.end(), s) == d->stopped.end()) d->stopped.push_back(s);
    }
    PlacedGauge& gauge() { return panel.gauge(0); }
    uint32_t Offset(const void* p) {
        return uint32_t(reinterpret_cast<uintptr_t>(p) - reinterpret_cast<uintptr_t>(gauge().module().handle()));
    }
};

void NoteVariables(OneGaugePanel& run, ModuleDescription* d) {
    const GaugeModule& module = run.gauge().module();
    for (const ServiceCall& call : run.host.calls()) {
        if (call.position != kInitializeVariablePosition && call.position != kLookupVariablePosition) continue;
        auto* variable = reinterpret_cast<const HostVariable*>(uintptr_t(call.args.at(0)));
        if (!module.Contains(variable) || !module.Contains(reinterpret_cast<const uint8_t*>(variable) + 3)) {
            d->problems.push_back("a variable the gauge asked for lies outside the module");
            continue;
        }
        AddOnce(call.position == kInitializeVariablePosition ? d->initialized_tokens : d->looked_up_tokens,
                variable->token);
    }
}

// A point of the area's box on the gauge that a click of `kind` takes to
// this area and no earlier one: the centre if it does, else the first such.
bool PointReaching(OneGaugePanel& run, const AreaDescription& area, uint32_t kind, int* x, int* y) {
    PlacedGauge& g = run.gauge();
    for (const PlacedGauge::PlacedArea& placed : g.ChildAreas()) {
        if (placed.index != area.index) continue;
        double left = std::max(placed.left, 0.0), top = std::max(placed.top, 0.0);
        double right = std::min(placed.right, double(g.width())), bottom = std::min(placed.bottom, double(g.height()));
        if (right <= left || bottom <= top) return false;
        auto reaches = [&](int px, int py) {
            const MouseArea* hit = run.panel.AreaAt(px, py, kind);
            if (!hit || run.Offset(hit) != area.offset) return false;
            *x = px;
            *y = py;
            return true;
        };
        if (reaches(int((left + right) / 2), int((top + bottom) / 2))) return true;
        double step_x = std::max(1.0, (right - left) / kProbesPerSide),
               step_y = std::max(1.0, (bottom - top) / kProbesPerSide);
        for (double py = top; py < bottom; py += step_y)
            for (double px = left; px < right; px += step_x)
                if (reaches(int(px), int(py))) return true;
        return false;
    }
    return false;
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
    std::string error;
    OneGaugePanel run(path, hang_seconds, false, &error);
    if (!run.placed) {
        click.not_clicked = error;
        return click;
    }
    run.panel.Start();
    run.panel.Frame();
    run.NoteStopped(d);
    if (!d->stopped.empty()) {
        click.not_clicked = "the gauge was stopped before it (see stopped)";
        return click;
    }
    if (!PointReaching(run, area, kind->flag, &click.x, &click.y)) {
        click.not_clicked = "no point of its box on the gauge reaches it (off the gauge, or under earlier areas)";
        return click;
    }
    run.host.ClearLogs();
    click.kind = kind->name;
    run.panel.Click(click.x, click.y, kind->flag);
    for (const KeyEvent& e : run.host.key_events()) click.key_events.push_back({e.id, e.value});
    for (const SoundCall& s : run.host.sounds()) click.sounds.push_back({s.file, s.flags});
    click.faults = run.host.faults();
    run.NoteStopped(d);
    return click;
}

}  // namespace

bool DescribeModule(const std::string& path, double hang_seconds, ModuleDescription* d, std::string* error) {
    d->path = path;
    {
        OneGaugePanel run(path, hang_seconds, true, error);
        if (!run.placed) return false;
        GaugeModule& module = run.gauge().module();
        ReadRecords(module, d);
        run.panel.Start();
        for (int i = 0; i < kObservedFrames; ++i) run.panel.Frame();
        d->observed_frames = kObservedFrames;
        if (module.generation() == 1) {
            for (const MouseRegistration& r : module.mouse_lists)
                if (r.registered && r.header == module.header()) ReadAreaList(module, r.list, d);
            if (!d->area_list_offset) d->problems.push_back("the install routine registered no mouse-area list");
        }
        NoteVariables(run, d);
        for (const std::string& fault : run.host.faults())
            if (std::find(d->run_faults.begin(), d->run_faults.end(), fault) == d->run_faults.end())
                d->run_faults.push_back(fault);
        run.NoteStopped(d);
    }
    for (const AreaDescription& area : d->areas)
        if (area.kind == kChild) d->clicks.push_back(ClickOnce(path, hang_seconds, area, d));
    return true;
}

}  // namespace host
