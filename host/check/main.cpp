// gaugecheck: tells a gauge's author whether the module is well-behaved, not
// only whether it crashes: it runs the checks up to a level, one line each,
// and ends with 0 when all pass, 1 when one fails, 2 for a bad command line.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "checks.h"
#include "command_line.h"
#include "own_console.h"
#include "report.h"
#include "whole_number.h"
#include "wide_text.h"

namespace {

const char kTool[] = "gaugecheck";
const host::ToolMessages kSay(kTool);

const char kUsage[] =
    "usage: gaugecheck MODULE.gau [--level 1..10] [--seed N] [--repeat N] [--json FILE] [--skip NAME,...]\n"
    "       gaugecheck --list [LEVEL]\n"
    "Runs a gauge module through the checks up to a level, each in one line: PASS,\n"
    "FAIL with the reason and the call, or NOTE; then 'N passed, M failed'. Ends\n"
    "with 0 when every check passes, 1 when one fails, 2 for a bad command line.\n"
    "\n"
    "      --level N      1 to 10 (default 5): the checks up to N, each running longer\n"
    "                     as N grows; 10 runs everything, for longest\n"
    "      --seed N       the seed of the random inputs; the log shows it, to replay a run\n"
    "      --repeat N     fresh runs the real-time check takes the quickest of (default 3)\n"
    "      --json FILE    also write the results as JSON to FILE\n"
    "      --list [LEVEL] print the checks (those of LEVEL and below) and their levels\n"
    "      --skip NAMES   leave out these checks, named as --list names them, commas between\n"
    "  -h, --help         this text\n";

bool KnownCheck(const std::string& name) {
    for (const host::CheckDefinition& check : host::Checks())
        if (name == check.name) return true;
    return false;
}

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
    void Say(const std::string& line) {
        std::printf("%s\n", line.c_str());
        std::fflush(stdout);
        if (file_) std::fprintf(file_, "%s\r\n", line.c_str());
    }

private:
    std::string path_;
    FILE* file_ = nullptr;
};

uint64_t FreshSeed() { return (GetTickCount64() * 2654435761u ^ GetCurrentProcessId()) % 1000000000; }

}  // namespace

int main() {
    host::PrintInUtf8();
    host::Utf8Arguments arguments;
    host::OwnConsole console;
    const int argc = arguments.argc();
    const char* const* argv = arguments.argv();
    host::CheckSettings settings;
    std::string json_path;
    std::vector<std::string> skipped;
    bool seed_given = false;
    long list_level = 0;

    // --list takes an optional level, which the option table cannot say.
    std::vector<const char*> args{argv[0]};
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--list") != 0) {
            args.push_back(argv[i]);
            continue;
        }
        list_level = host::kHighestLevel;
        long level;
        if (i + 1 < argc &&
            host::ParseWhole(argv[i + 1], host::kLowestLevel, host::kHighestLevel, &level) == host::WholeFault::kNone) {
            list_level = level;
            ++i;
        } else if (i + 1 < argc && argv[i + 1][0] != '-' && !std::strstr(argv[i + 1], ".")) {
            return kSay.BadCommandLine(std::string("--list: level '") + argv[i + 1] + "' is not 1 to 10");
        }
    }

    auto whole = [](const char* what, long low, long high, auto* into) {
        return [=](const std::string& value, std::string* why) {
            long v;
            if (!host::ParseBoundedWhole(value, what, low, high, "", &v, why)) return false;
            *into = decltype(+*into)(v);
            return true;
        };
    };
    host::CommandLine table{
        kUsage,
        {
            {{"--level"}, "N", whole("level", host::kLowestLevel, host::kHighestLevel, &settings.level)},
            {{"--seed"},
             "N",
             [&](const std::string& value, std::string* why) {
                 long v;
                 if (!host::ParseBoundedWhole(value, "seed", 0, 2147483647, "", &v, why)) return false;
                 settings.seed = uint64_t(v);
                 seed_given = true;
                 return true;
             }},
            {{"--repeat"}, "N", whole("repeat count", 1, 100, &settings.repeat)},
            host::Text({"--json"}, "FILE", &json_path),
            {{"--skip"},
             "NAMES",
             [&](const std::string& value, std::string* why) {
                 size_t start = 0;
                 while (start <= value.size()) {
                     size_t comma = value.find(',', start);
                     std::string name =
                         value.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
                     if (!KnownCheck(name)) {
                         *why = "no check is named '" + name + "' (gaugecheck --list names them)";
                         return false;
                     }
                     skipped.push_back(name);
                     if (comma == std::string::npos) break;
                     start = comma + 1;
                 }
                 return true;
             }},
        },
        [&](const std::string& argument, std::string* why) {
            if (!settings.module_path.empty()) {
                *why = "one module at a time: '" + argument + "' is a second";
                return false;
            }
            settings.module_path = argument;
            return true;
        },
    };
    if (auto status = host::ReadCommandLine(table, kSay, int(args.size()), args.data())) return *status;
    if (list_level) {
        std::fputs(host::CheckList(int(list_level)).c_str(), stdout);
        return 0;
    }
    if (settings.module_path.empty()) return kSay.BadCommandLine("name the module to check");
    if (!seed_given) settings.seed = FreshSeed();

    // A module dropped on the tool: the log also goes beside it, where it
    // stays once the console window is closed.
    LogCopy log(console.started_from_explorer() ? host::BesideInput(settings.module_path, "-gaugecheck.txt") : "");
    char heading[1024];
    std::snprintf(heading, sizeof heading,
                  "gaugecheck %s: level %d, seed %llu (replay: gaugecheck %s --level %d --seed %llu)",
                  settings.module_path.c_str(), settings.level, (unsigned long long)settings.seed,
                  settings.module_path.c_str(), settings.level, (unsigned long long)settings.seed);
    log.Say(heading);
    host::CheckRun run(settings);
    for (const host::CheckDefinition& check : host::Checks()) {
        if (check.level > settings.level) continue;
        if (std::find(skipped.begin(), skipped.end(), check.name) != skipped.end()) continue;
        size_t first = run.lines.size();
        if (!run.stopped_in.empty())
            host::Note(run, check,
                       "not run: the gauge was stopped in " + run.stopped_in + ", and a stopped module stays loaded");
        else
            check.check(run, check);
        for (size_t i = first; i < run.lines.size(); ++i) log.Say(host::LogLine(run.lines[i]));
    }
    log.Say(host::Tally(run));
    if (!json_path.empty()) {
        std::ofstream out(json_path, std::ios::binary);
        out << host::ReportJson(run);
        if (!out) return kSay.Failed("cannot write " + json_path);
    }
    for (const host::CheckLine& line : run.lines)
        if (line.result == host::CheckLine::kFail) return host::kRunFailed;
    return 0;
}
