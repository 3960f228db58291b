// gaugecheck: tells a gauge's author whether the module is well-behaved, not
// only whether it crashes: it runs the checks up to a level, one line each,
// and ends with 0 when all pass, 1 when one fails, 2 for a bad command line.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "checks.h"
#include "command_line.h"
#include "options.h"
#include "own_console.h"
#include "report.h"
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
