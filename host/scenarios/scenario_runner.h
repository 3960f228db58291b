// A gauge's scenarios with expected results: every step run afresh and what
// it showed and sent compared with the files kept beside the scenario
// (SCENARIO's folder NAME/, STEP.png and STEP.txt), or written there.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "call_guard.h"
#include "result.h"
#include "scenario.h"
#include "step_run.h"

namespace host {

struct ExpectSettings {
    std::string module_path;
    // Write the expected files from what the steps show, instead of comparing.
    bool update = false;
    // Where a step that differs leaves the picture it drew, its text and a
    // difference picture, in a folder per scenario; "" for beside the
    // expected files.
    std::string differences_folder;
    double hang_seconds = kDefaultHangSeconds;
};

// What became of one step.
struct StepVerdict {
    enum Result {
        kPass,     // as expected; with --update, nothing needed writing
        kFail,     // differs, has no expected files, or the gauge stopped
        kWritten,  // --update wrote its expected files
        kNote,     // not a verdict: a warning about the step, or a step not run
    };
    std::string step;  // "SCENARIO/STEP"
    Result result = kPass;
    std::string text;
};

// The scenario files an argument names: the file itself, or every file of
// the folder ending in .scenario, in name order. An Error when a folder
// holds none or the file is not there.
Result<std::vector<std::string>> ScenarioFiles(const std::string& file_or_folder);

class ScenarioRunner {
public:
    explicit ScenarioRunner(ExpectSettings settings) : settings_(std::move(settings)) {}

    // Runs every step of the scenario (read from its file: its expected
    // files are beside it), telling each verdict as it comes. An Error when
    // the module does not load: no step can be judged then.
    Status Run(const Scenario& scenario, const std::function<void(const StepVerdict&)>& tell);

private:
    StepVerdict Judge(const Scenario& scenario, const ScenarioStep& step, const StepRecord& record);
    StepVerdict Update(const Scenario& scenario, const ScenarioStep& step, const StepRecord& record);

    ExpectSettings settings_;
};

}  // namespace host
