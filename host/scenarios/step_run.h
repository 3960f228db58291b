// One step of a scenario run as panelhost runs a module file named on its
// command line, and what the gauge showed and sent in it.
#pragma once

#include <string>
#include <vector>

#include "call_guard.h"
#include "canvas.h"
#include "result.h"
#include "scenario.h"

namespace host {

struct StepRecord {
    // Drawn as panelhost draws it: the same inputs give the same PNG bytes.
    Canvas picture;
    // The step's expected text, a line each (docs/scenario-format.md): the
    // string elements' texts, the key events and sounds as they came, the
    // clicks that reached no area, the host's faults.
    std::vector<std::string> lines;
    // What panelhost would warn of (a variable no gauge reads...).
    std::vector<std::string> warnings;
    // Why the gauge was stopped, as the host says it; "" when it ran on.
    std::string stopped;
};

// An Error when the module is not found or does not load.
Result<StepRecord> RunStep(const std::string& module_path, const ScenarioStep& step,
                           double hang_seconds = kDefaultHangSeconds);

}  // namespace host
