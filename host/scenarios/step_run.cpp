/*
 * Runs one step on a panel built just for it and writes down what happened as lines whose starts
 * step_lines.cpp sorts by. A module that cannot be placed or a panel that fails its size check
 * ends the run early with an Error. A gauge that stops later still yields a record, with the
 * reason in it.
 */
#include "step_run.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "interface_names.h"
#include "layout_panel.h"
#include "simulation.h"
#include "text_utilities.h"

namespace host {

namespace {

void AddTexts(Panel& panel, std::vector<std::string>& lines) {
    // Without this, gauge(0) would be asked of a panel that has none.
    if (panel.size() == 0) return;
    for (const ElementText& t : panel.gauge(0).Texts())
        lines.push_back("text of element " + std::to_string(t.element) + ": \"" + Printable(t.text) + "\"");
}

// One pass over both kinds keeps them interleaved as the host lists them, which the comparison
// relies on.
void AddKeyEventsAndSounds(const Host& host, std::vector<std::string>& lines) {
    for (const GaugeOutput& output : host.KeyEventsAndSounds()) {
        if (const KeyEvent* e = output.key_event)
            lines.push_back("key event " + DescribeKeyEvent(e->id) + ", value " + std::to_string(e->value));
        else if (const SoundCall* s = output.sound)
            lines.push_back("sound \"" + Printable(s->file) + "\", flags " + Hex(s->flags));
    }
}

// An area of 0 means the click was given by its coordinates, so those are shown instead.
std::string MissedClick(size_t number, const ClickRequest& click) {
    std::string kind = ClickKindNames(click.kind, "");
    std::string where =
        click.area ? "area " + std::to_string(click.area) : std::to_string(click.x) + ", " + std::to_string(click.y);
    return "click " + std::to_string(number) + " (" + where + ", " + kind + ") reached no mouse area";
}

// Each fault once: a faulty element repeats its fault at every frame.
void AddFaults(Host& host, std::vector<std::string>& lines) {
    // A list, not a map, keeps the order of first appearance: faults A, B, A become "A (2 times)"
    // and then B.
    std::vector<std::pair<std::string, int>> faults;
    for (const std::string& fault : host.faults()) {
        auto same = std::find_if(faults.begin(), faults.end(), [&](const auto& f) { return f.first == fault; });
        if (same == faults.end())
            faults.emplace_back(fault, 1);
        else
            ++same->second;
    }
    for (const auto& [fault, times] : faults)
        lines.push_back("host fault: " + Printable(fault) +
                        (times > 1 ? " (" + std::to_string(times) + " times)" : std::string()));
}

}  // namespace

Result<StepRecord> RunStep(const std::string& module_path, const ScenarioStep& step, double hang_seconds) {
    // The same calls, in the same order, as panelhost makes for a module file.
    LayoutPanel panel(StepLayout(step, module_path), hang_seconds);
    // Held by reference because its state is read again after the frames have run.
    const GaugeOutcome& outcome = panel.PlaceGauges("").front();
    if (outcome.state == GaugeOutcome::kNotFound || outcome.state == GaugeOutcome::kNotLoaded)
        return Failure(outcome.message);
    if (Status fits = panel.CheckSize(); !fits) return std::move(fits).error();
    panel.SetValues();
    StepRecord record;
    std::vector<std::string> missed;
    const std::vector<ClickRequest>& clicks = panel.layout().clicks;
    // The number comes from the click's address within the layout's list, so c must be the element
    // itself, not a copy: the third click lies 2 past the start and gets number 3.
    panel.Start([&](const ClickRequest& c) { missed.push_back(MissedClick(size_t(&c - clicks.data()) + 1, c)); });
    panel.RunFrames();
    record.warnings = panel.VariableWarnings();
    panel.Draw(record.picture);
    // The order of these calls is the order of lines in the expected files; changing it would make
    // every step with several kinds of line differ.
    AddTexts(panel.panel(), record.lines);
    AddKeyEventsAndSounds(panel.host(), record.lines);
    record.lines.insert(record.lines.end(), missed.begin(), missed.end());
    AddFaults(panel.host(), record.lines);
    // The gauge's own message goes first; otherwise the first one the host holds is taken.
    if (outcome.state == GaugeOutcome::kStopped)
        record.stopped = outcome.message;
    else if (!panel.host().stopped().empty())
        record.stopped = panel.host().stopped().front();
    return record;
}

}  // namespace host
