// gaugecheck: tells a gauge's author whether the module is well-behaved, not
// only whether it crashes: it runs the checks up to a level on each module
// named, one line each, each check in a runner of its own (gaugecheck
// started again with --check-runner), and ends with 0 when all pass, 1 when
// one fails, 2 for a bad command line. With --expect it runs the author's
// scenarios instead, and compares what each step shows and sends with what
// is expected of it.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "check_runners.h"
#include "checks.h"
#include "child_link.h"
#include "command_line.h"
#include "executable_folder.h"
#include "options.h"
#include "own_console.h"
#include "path_names.h"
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

// The checks the options ask for, in the order they run.
std::vector<const host::CheckDefinition*> ChecksAsked(const gaugecheck::Options& o) {
    std::vector<const host::CheckDefinition*> asked;
    for (const host::CheckDefinition& check : host::Checks())
        if (check.level <= o.settings.level &&
            std::find(o.skipped.begin(), o.skipped.end(), check.name) == o.skipped.end())
            asked.push_back(&check);
    return asked;
}

// Runs every check the options ask for, in order, each in a runner of its
// own (or, without runners, in this process), each line logged as it
// comes; with --only-failed, only failures, under the module's heading.
void RunChecks(const gaugecheck::Options& o, host::CheckRun& run, host::CheckRunners* runners, LogCopy& log) {
    const host::CheckSettings& settings = run.settings;
    char heading[1024];
    std::snprintf(heading, sizeof heading,
                  "gaugecheck %s: level %d, seed %llu (replay: gaugecheck %s --level %d --seed %llu)",
                  settings.module_path.c_str(), settings.level, (unsigned long long)settings.seed,
                  settings.module_path.c_str(), settings.level, (unsigned long long)settings.seed);
    bool heading_said = false;
    auto say = [&](const std::string& line) {
        if (!heading_said) log.Say(heading);
        heading_said = true;
        log.Say(line);
    };
    if (!o.only_failed) log.Say(heading), heading_said = true;
    for (const host::CheckDefinition* check : ChecksAsked(o)) {
        size_t first = run.lines.size();
        if (runners)
            runners->Run(run, *check);
        else if (!run.stopped_in.empty())
            host::Note(run, *check,
                       "not run: the gauge was stopped in " + run.stopped_in + ", and a stopped module stays loaded");
        else
            host::RunCheck(run, *check);
        for (size_t i = first; i < run.lines.size(); ++i)
            if (!o.only_failed || run.lines[i].result == host::CheckLine::kFail) say(host::LogLine(run.lines[i]));
    }
    if (!o.only_failed) log.Say(host::Tally(run));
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
    host::ScenarioRunner runner({.module_path = o.modules.front(),
                                 .update = o.update,
                                 .differences_folder = o.differences_folder,
                                 .hang_seconds = o.settings.hang_seconds});
    int counts[4] = {};
    for (const host::Scenario& scenario : *scenarios) {
        std::printf("gaugecheck %s: scenario %s%s\n", o.modules.front().c_str(), scenario.path.c_str(),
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

// Where the files a check writes for a module go: beside the JSON, or the
// JUnit file, named after both; else beside the module.
std::string FilesPrefix(const gaugecheck::Options& o, const std::string& module) {
    const std::string& beside = !o.json_path.empty() ? o.json_path : o.junit_path;
    if (beside.empty()) return host::BesideInput(module, "");
    return host::BesideInput(beside, "-" + host::BesideInput(host::FileName(module), ""));
}

// Text in the file, named in UTF-8.
host::Status WriteFile(const std::string& text, const std::string& path) {
    std::ofstream out(std::filesystem::path(host::Wide(path)), std::ios::binary);
    out << text;
    if (!out) return host::Failure("cannot write " + path);
    return {};
}

// A runner's life: the one check it is handed, its lines sent back, and
// its end, at once, so that nothing the module left (a thread, a lock it
// holds) can hold the end up.
[[noreturn]] void ServeAsRunner(host::ChildLink& link) {
    // What the module prints goes out as it prints it: the end flushes nothing.
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    host::Status served = host::ServeCheck(link);
    if (!served) kSay.Failed(served.message());
    int status = served ? 0 : kRunFailed;
    link.Finish(status);
    TerminateProcess(GetCurrentProcess(), status);
    for (;;) Sleep(INFINITE);
}

}  // namespace

int main() {
    host::PrintInUtf8();
    host::Utf8Arguments utf8;
    // Started by gaugecheck itself to run a check: the board it was given is taken up first.
    std::vector<std::string> words(utf8.argv(), utf8.argv() + utf8.argc());
    host::Result<host::ChildLink*> link = host::ChildLink::Join(words);
    if (!link) {
        kSay.BadCommandLine(link.message());
        return kBadCommandLine;
    }
    std::vector<const char*> argv;
    for (const std::string& w : words) argv.push_back(w.c_str());
    host::OwnConsole console;
    host::Result<gaugecheck::Options> options = gaugecheck::ReadOptions(int(argv.size()), argv.data());
    if (!options) {
        kSay.BadCommandLine(options.message());
        return kBadCommandLine;
    }
    if (options->check_runner) {
        if (*link) ServeAsRunner(**link);
        kSay.BadCommandLine("--check-runner: only gaugecheck starts itself so, with the board it hands the runner");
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
    LogCopy log(console.started_from_explorer() ? host::BesideInput(options->modules.front(), "-gaugecheck.txt") : "");
    std::optional<host::CheckRunners> runners;
    if (!options->in_process)
        runners.emplace(host::ExecutableFolder() + "\\gaugecheck.exe",
                        int(options->modules.size() * ChecksAsked(*options).size()));
    std::vector<std::unique_ptr<host::CheckRun>> runs;
    std::vector<const host::CheckRun*> done;
    for (const std::string& module : options->modules) {
        host::CheckSettings settings = options->settings;
        settings.module_path = module;
        settings.files_prefix = FilesPrefix(*options, module);
        runs.push_back(std::make_unique<host::CheckRun>(settings));
        RunChecks(*options, *runs.back(), runners ? &*runners : nullptr, log);
        done.push_back(runs.back().get());
    }
    if (done.size() > 1)
        log.Say(host::TotalTally(done));
    else if (options->only_failed)
        log.Say(host::Tally(*done.front()));
    const struct {
        const std::string& path;
        std::string text;
    } reports[] = {{options->json_path, options->json_path.empty() ? "" : host::ReportJson(done)},
                   {options->junit_path, options->junit_path.empty() ? "" : host::JUnitXml(done)}};
    for (const auto& report : reports) {
        if (report.path.empty()) continue;
        if (host::Status written = WriteFile(report.text, report.path); !written) {
            kSay.Failed(written.message());
            return kRunFailed;
        }
    }
    bool failed =
        std::any_of(done.begin(), done.end(), [](const host::CheckRun* run) { return host::AnyFailed(*run); });
    return failed ? kRunFailed : 0;
}
