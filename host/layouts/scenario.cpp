/*
 * Turns scenario text into steps, and a step into a panel layout holding a single gauge.
 * ParseScenario handles the text line by line: a header appends a step, and any other line goes to
 * the step appended last, so a setting's place in the text decides whose it is. Frame counts,
 * switches, variables and pixel clicks go through the parsers in panel_layout.h, so a step spells
 * them as a layout does. StepLayout then copies a finished step into a PanelLayout.
 */
#include "scenario.h"

#include <algorithm>
#include <cctype>

#include "ini_lines.h"
#include "interface_names.h"
#include "path_names.h"
#include "text_file.h"
#include "text_utilities.h"
#include "whole_number.h"

namespace host {

namespace {

// A step's name becomes a file name beside the scenario: kept to what every
// file system takes, and short.
constexpr size_t kLongestStepName = 64;

std::string Lower(std::string text) {
    // tolower is undefined for a negative char, hence the cast: a byte from 0x80 up may be one.
    for (char& c : text) c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

Status CheckStepName(const std::string& name) {
    if (name.empty()) return Failure("a step needs a name: [step NAME]");
    if (name.size() > kLongestStepName)
        return Failure("step name '" + name + "' is longer than " + std::to_string(kLongestStepName) + " characters");
    for (char c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_')
            return Failure("step name '" + name +
                           "' may hold only letters, digits, '-' and '_': it names the step's expected files");
    return {};
}

// "[step NAME]" -> NAME.
Result<std::string> StepHeader(const std::string& line) {
    // The caller passes only lines that begin with '['. A lone "[" fails here too, so size() - 2
    // below cannot wrap.
    if (line.back() != ']') return Failure("section header '" + line + "' has no closing ']'");
    std::string inside = Trim(line.substr(1, line.size() - 2));
    size_t blank = inside.find_first_of(" \t");
    if (Lower(inside.substr(0, blank)) != "step")
        return Failure("'" + line + "' is not a step's header: write [step NAME]");
    // "[step]" has no blank and gives an empty name, which CheckStepName refuses with the form to
    // write. "[step a b]" gives "a b" and fails on its blank.
    std::string name = blank == std::string::npos ? "" : Trim(inside.substr(blank));
    if (Status good = CheckStepName(name); !good) return std::move(good).error();
    return name;
}

// "area 3", "area 3, drag", "40, 112", "40, 112, right": on the one gauge.
Result<ClickRequest> ParseStepClick(const std::string& value) {
    // The prefix alone chooses the form, so "area3" is read like "area 3".
    if (Lower(value).rfind("area", 0) != 0) {
        if (value.find(':') != std::string::npos)
            return Failure("click '" + value +
                           "' names a gauge: a scenario has one, so write 'X, Y[, KIND]' in its pixels, or "
                           "'area N[, KIND]'");
        Result<ClickRequest> click = ParseClick(value);
        // A pixel click comes back with an empty gauge, which would mean panel pixels. "1" is the
        // gauge's number in the layout StepLayout builds.
        if (click) click->gauge.assign(1, '1');  // the scenario's one gauge
        return click;
    }
    size_t comma = value.find(',');
    // For "area 3, drag" the comma is at 6, so the two characters from 4 on, " 3", are trimmed to
    // "3". The comma cannot stand before 4, as the value begins with "area".
    std::string number = Trim(value.substr(4, comma == std::string::npos ? std::string::npos : comma - 4));
    Result<long> area = ParseWhole(
        number,
        {.what = "area", .low = 1, .high = 65535, .kind = "an area's number as --describe gives it (1 for the first)"});
    if (!area) return std::move(area).error();
    std::string kind_name = comma == std::string::npos ? "left" : Lower(Trim(value.substr(comma + 1)));
    const ClickKind* kind = ClickKindNamed(kind_name);
    if (!kind) return Failure("click kind '" + kind_name + "' is not left, right, middle or drag");
    // x and y stay 0, since a nonzero area takes their place. The lower limit of 1 above keeps 0
    // free to mean no area.
    return ClickRequest{.gauge = "1", .kind = kind->flag, .area = int(*area)};
}

// An empty optional means the step has not set the value yet. A bad value is reported before a
// repeated one, and *into changes only on success.
template <typename T>
Status SetOnce(const char* what, Result<T> value, std::optional<T>* into) {
    if (!value) return std::move(value).error();
    if (*into) return Failure(std::string(what) + " is set twice in this step");
    *into = *value;
    return {};
}

// One line of a step: a setting, a click or a variable.
Status StepLine(const std::string& line, ScenarioStep* step) {
    size_t equals = line.find('=');
    if (equals == std::string::npos)
        return Failure("expected 'click = ...', 'frames = N', 'bus = on|off' or 'TOKEN = VALUE', found '" + line + "'");
    std::string key = Lower(Trim(line.substr(0, equals))), value = Trim(line.substr(equals + 1));
    if (key == "click") {
        Result<ClickRequest> click = ParseStepClick(value);
        if (!click) return std::move(click).error();
        // Clicks and variables add up in the order written, while frames and bus may each stand
        // once.
        step->clicks.push_back(*click);
        return {};
    }
    if (key == "frames") return SetOnce("frames", ParseCount(value), &step->frames);
    if (key == "bus") return SetOnce("bus", ParseSwitch(value), &step->bus);
    // A key beginning with a digit is taken for a variable's token, so a misspelled setting is
    // named here instead of failing as a bad variable.
    if (key.empty() || !std::isdigit(static_cast<unsigned char>(key[0])))
        return Failure("unknown setting '" + key + "' (known: click, frames, bus, or a variable's token)");
    // The whole line goes in, not the value, because this parser splits TOKEN = VALUE itself.
    Result<VariableSetting> setting = ParseVariableSetting(line);
    if (!setting) return std::move(setting).error();
    step->variables.push_back(*setting);
    return {};
}

std::string ScenarioName(const std::string& path) {
    std::string file = FileName(path);
    size_t dot = file.find_last_of('.');
    // Only the last extension goes: "a.b.scenario" gives "a.b". A name whose only dot comes first
    // is kept whole, or nothing would be left of it.
    return dot == std::string::npos || dot == 0 ? file : file.substr(0, dot);
}

}  // namespace

Result<Scenario> ParseScenario(const std::string& text, const std::string& name) {
    Scenario scenario{.name = ScenarioName(name)};
    Status read = ReadIniLines(text, name, [&](const std::string& line, int number) -> Status {
        if (line.front() == '[') {
            Result<std::string> step = StepHeader(line);
            if (!step) return std::move(step).error();
            // Names differing only in case count as the same, since their files would collide on a
            // file system that ignores case.
            for (const ScenarioStep& earlier : scenario.steps)
                if (Lower(earlier.name) == Lower(*step))
                    return Failure("step '" + *step + "' is named on line " + std::to_string(earlier.line) +
                                   " already: each step needs a name of its own, its expected files' name");
            scenario.steps.push_back({.name = *step, .line = number});
            return {};
        }
        if (scenario.steps.empty()) return Failure("'" + line + "' stands before any [step NAME]");
        return StepLine(line, &scenario.steps.back());
    });
    if (!read) return std::move(read).error();
    if (scenario.steps.empty())
        return Failure(name + ": no step (a line [step NAME], then what the step sets and clicks)");
    return scenario;
}

Result<Scenario> ReadScenario(const std::string& path) {
    Result<std::string> text = ReadTextFile(path);
    if (!text) return std::move(text).error();
    Result<Scenario> scenario = ParseScenario(*text, path);
    // Set only here, so a scenario parsed from memory keeps an empty path.
    if (scenario) scenario->path = path;
    return scenario;
}

PanelLayout StepLayout(const ScenarioStep& step, const std::string& module_path) {
    PanelLayout layout;
    // Position and size stay 0: the panel's corner, at the background bitmap's own size.
    layout.gauges.push_back({.module = module_path});
    layout.variables = step.variables;
    layout.clicks = step.clicks;
    // frames and bus are copied even when unset, which leaves the defaults to whoever runs the
    // layout.
    layout.frames = step.frames;
    layout.bus = step.bus;
    return layout;
}

}  // namespace host
