// A gauge's scenario: named steps, each run on the gauge freshly loaded
// alone, as panelhost runs a module file (at its own size, in-flight
// values, the bus on): start, one frame, each click followed by a frame,
// then the frames asked for. What each step shows and sends is kept beside
// the scenario and compared by gaugecheck --expect. Written as a layout is
// (ini_lines.h):
//
//   [step NAME]              a step; NAME of letters, digits, '-' and '_'
//   TOKEN = VALUE            a variable, as a layout's [variables] sets it:
//                            a real, word:N, or a ramp FIRST..LAST
//   click = area N[, KIND]   a child mouse area by its number in the gauge's
//                            list (as --describe numbers them), clicked where
//                            --describe clicks it
//   click = X, Y[, KIND]     a click at the gauge's own pixels
//   frames = N               frames after the clicks (default 2)
//   bus = on|off             the electrical bus (default on)
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "panel_layout.h"
#include "result.h"

namespace host {

struct ScenarioStep {
    std::string name;
    int line = 0;  // of its [step] header, for messages
    std::vector<VariableSetting> variables;
    std::vector<ClickRequest> clicks;  // on gauge "1", the one gauge
    std::optional<int> frames;
    std::optional<bool> bus;
};

struct Scenario {
    std::string path;  // the file read, "" for text parsed from memory
    // The file's name without its extension: the folder beside it that
    // holds the steps' expected pictures and texts.
    std::string name;
    std::vector<ScenarioStep> steps;
};

// The file ending every scenario's name, for finding a folder's scenarios.
inline constexpr char kScenarioExtension[] = ".scenario";

// Reads a scenario file; an Error as "file:line: what is wrong".
Result<Scenario> ReadScenario(const std::string& path);
// The same from text already in memory; `name` stands for the file in
// messages and names the scenario.
Result<Scenario> ParseScenario(const std::string& text, const std::string& name);

// The layout that runs the step: the module alone at 0, 0 at its own size,
// as panelhost lays out a module file named on its command line.
PanelLayout StepLayout(const ScenarioStep& step, const std::string& module_path);

}  // namespace host
