// gaugecheck: tells a gauge's author whether the module is well-behaved, not
// only whether it crashes: it runs the checks up to a level, one line each,
// and ends with 0 when all pass, 1 when one fails, 2 for a bad command line.
// With --expect it runs the author's scenarios instead, and compares what
// each step shows and sends with what is expected of it.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "checks.h"
#include "command_line.h"
#include "options.h"
#include "own_console.h"
#include "report.h"
#include "scenario_runner.h"
#include "wide_text.h"

namespace {

constexpr int kRunFailed = 1;       // a check failed, or its results could not be written
constexpr int kBadCommandLine = 2;  // the command line asks for what cannot be done

const host::ToolMessages kSay("gaugecheck");

// The log on stdout and, when a file is named, in that file too.
class LogCopy {
public:
    explicit LogCopy(const std::string& path) : path_(path) {
        if (!path.empty()) file_ = _wfopen(host::Wide(path).c_str(), L"wb");
    }
    ~LogCopy() {
        if (!file_) return;
        std::fclose(file_);
        std::printf("the log is also in %s\n", path_.c_str());
    }
    LogCopy(const LogCopy&) = delete;
    LogCopy& operator=(const LogCopy&) = delete;

    void Say(const std::string& line) {
        std::printf("%s\n", line.c_str());
        std::fflush(stdout);
        if (file_) std::fprintf(file_, "%s\r\n", line.c_str());
    }

private:
    std::string path_;
    FILE* file_ = nullptr;
};

// Runs every check the options ask for, in order, each line logged as it comes.
void RunChecks(const gaugecheck::Options& o, host::CheckRun& run, LogCopy& log) {
    const host::CheckSettings& settings = o.settings;
    char heading[1024];
    std::snprintf(heading, sizeof heading,
                  "gaugecheck %s: level %d, seed %llu (replay: gaugecheck %s --level %d --seed %llu)",
                  settings.module_path.c_str(), settings.level, (unsigned long long)settings.seed,
                  settings.module_path.c_str(), settings.level, (unsigned long long)settings.seed);
    log.Say(heading);
    for (const host::CheckDefinition& check : host::Checks()) {
        if (check.level > settings.level) continue;
        if (std::find(o.skipped.begin(), o.skipped.end(), check.name) != o.skipped.end()) continue;
        size_t first = run.lines.size();
        if (!run.stopped_in.empty())
            host::Note(run, check,
                       "not run: the gauge was stopped in " + run.stopped_in + ", and a stopped module stays loaded");
        else
            check.check(run, check);
        for (size_t i = first; i < run.lines.size(); ++i) log.Say(host::LogLine(run.lines[i]));
    }
    log.Say(host::Tally(run));
}

const char* VerdictWord(host::StepVerdict::Result result) {
    switch (result) {
    case host::StepVerdict::kPass: return "PASS";
    case host::StepVerdict::kFail: return "FAIL";
    case host::StepVerdict::kWritten: return "WROTE";
    case host::StepVerdict::kNote: return "NOTE";
    }
    return "";
}

// The scenarios the options name, every one read before any is run: a file
// that cannot be read or holds a bad line ends the run as a bad command
// line does.
host::Result<std::vector<host::Scenario>> ReadScenarios(const gaugecheck::Options& o) {
    std::vector<host::Scenario> scenarios;
    for (const std::string& named : o.scenarios) {
        host::Result<std::vector<std::string>> files = host::ScenarioFiles(named);
        if (!files) return std::move(files).error();
        for (const std::string& file : *files) {
            host::Result<host::Scenario> scenario = host::ReadScenario(file);
            if (!scenario) return std::move(scenario).error();
            scenarios.push_back(std::move(*scenario));
        }
    }
    return scenarios;
}

// Every step of the scenarios, one line each, then the count: 0 when every
// step is as expected (or written), 1 when one is not or the module does
// not load, 2 when a scenario cannot be read.
int ExpectScenarios(const gaugecheck::Options& o) {
    host::Result<std::vector<host::Scenario>> scenarios = ReadScenarios(o);
    if (!scenarios) {
        kSay.Failed(scenarios.message());
        return kBadCommandLine;
    }
    host::ScenarioRunner runner(
        {.module_path = o.settings.module_path, .update = o.update, .differences_folder = o.differences_folder});
    int counts[4] = {};
    for (const host::Scenario& scenario : *scenarios) {
        std::printf("gaugecheck %s: scenario %s%s\n", o.settings.module_path.c_str(), scenario.path.c_str(),
                    o.update ? ", writing its expected files" : "");
        host::Status ran = runner.Run(scenario, [&](const host::StepVerdict& verdict) {
            ++counts[verdict.result];
            std::printf("%s %s: %s\n", VerdictWord(verdict.result), verdict.step.c_str(), verdict.text.c_str());
            std::fflush(stdout);
        });
        if (!ran) {
            kSay.Failed(ran.message());
            return kRunFailed;
        }
    }
    std::printf("%d passed, %d failed%s\n", counts[host::StepVerdict::kPass], counts[host::StepVerdict::kFail],
                o.update ? (", " + std::to_string(counts[host::StepVerdict::kWritten]) + " written").c_str() : "");
    return counts[host::StepVerdict::kFail] ? kRunFailed : 0;
}

// The results as JSON in the file, named in UTF-8.
host::Status WriteJson(const host::CheckRun& run, const std::string& path) {
    std::ofstream out(std::filesystem::path(host::Wide(path)), std::ios::binary);
    out << host::ReportJson(run);
    if (!out) return host::Failure("cannot write " + path);
    return {};
}

}  // namespace

int main() {
    host::PrintInUtf8();
    host::Utf8Arguments arguments;
    host::OwnConsole console;
    host::Result<gaugecheck::Options> options = gaugecheck::ReadOptions(arguments.argc(), arguments.argv());
    if (!options) {
        kSay.BadCommandLine(options.message());
        return kBadCommandLine;
    }
    if (options->usage) {
        std::fputs(gaugecheck::kUsage, stdout);
        return 0;
    }
    if (options->list_level) {
        std::fputs(host::CheckList(options->list_level).c_str(), stdout);
        return 0;
    }
    if (!options->scenarios.empty()) return ExpectScenarios(*options);
    // A module dropped on the tool: the log also goes beside it, where it
    // stays once the console window is closed.
    const std::string& module = options->settings.module_path;
    LogCopy log(console.started_from_explorer() ? host::BesideInput(module, "-gaugecheck.txt") : "");
    host::CheckRun run(options->settings);
    RunChecks(*options, run, log);
    if (!options->json_path.empty()) {
        if (host::Status written = WriteJson(run, options->json_path); !written) {
            kSay.Failed(written.message());
            return kRunFailed;
        }
    }
    bool failed = std::any_of(run.lines.begin(), run.lines.end(),
                              [](const host::CheckLine& line) { return line.result == host::CheckLine::kFail; });
    return failed ? kRunFailed : 0;
}
