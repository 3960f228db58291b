/*
 * Turns the command line into one Options value, or an error that says what is wrong. ReadOptions
 * builds a table whose handlers write straight into its local Options, has host::ReadCommandLine
 * run the arguments against that table, and then checks what no single handler can see: that a
 * module is named and that the options go together. A flag kept beside the Options records whether
 * a seed was given; both the scenario check and the choice of a fresh seed depend on it.
 */
#include "options.h"

#include <windows.h>

#include "command_line.h"
#include "panel_layout.h"
#include "whole_number.h"

namespace gaugecheck {

// --check-runner is in the option table but not in this text, since gaugecheck passes it to
// itself. Ranges and defaults are written out by hand here, so a changed limit has to be changed
// here too.
const char kUsage[] =
    "usage: gaugecheck MODULE.gau... [--level 1..10] [--seed N] [--repeat N] [--json FILE]\n"
    "                  [--junit FILE] [--only-failed] [--skip NAME,...] [--hang-limit SECONDS]\n"
    "                  [--in-process]\n"
    "       gaugecheck MODULE.gau --expect SCENARIO [--update] [--differences FOLDER]\n"
    "       gaugecheck --list [LEVEL]\n"
    "Runs each gauge module through the checks up to a level, each in one line:\n"
    "PASS, FAIL with the reason and the call, or NOTE; then 'N passed, M failed',\n"
    "and for several modules the total. Ends with 0 when every check of every\n"
    "module passes, 1 when one fails, 2 for a bad command line.\n"
    "\n"
    "Each check runs in a process of its own, which loads the module afresh: a\n"
    "module that ends that process, faults in a thread of its own, hangs (even\n"
    "holding a lock the host needs), damages the heap, takes all memory or fails\n"
    "in its unloading fails that check with how its process ended, and the next\n"
    "checks run. A process that does not answer within the hang limit and a\n"
    "margin is ended.\n"
    "\n"
    "      --level N      1 to 10 (default 5): the checks up to N, each running longer\n"
    "                     as N grows; 10 runs everything, for longest\n"
    "      --seed N       the seed of the random inputs; the log shows it, to replay a run\n"
    "      --repeat N     fresh runs the real-time check takes the quickest of (default 3)\n"
    "      --json FILE    also write the results as JSON to FILE, each finding with its fields\n"
    "      --junit FILE   also write the results as JUnit XML to FILE: a test suite per module,\n"
    "                     a test case per check\n"
    "      --only-failed  log only the failures (under their module's heading) and the tally\n"
    "      --list [LEVEL] print the checks (those of LEVEL and below) and their levels\n"
    "      --skip NAMES   leave out these checks, named as --list names them, commas between\n"
    "      --hang-limit SECONDS   a call into the gauge that runs longer is a hang: the\n"
    "                     check (or, with --expect, the step) that made it fails (default: 5)\n"
    "      --in-process   run every check in gaugecheck's own process, under the guard,\n"
    "                     for a debugger that follows the gauge into its code. A gauge that\n"
    "                     faults or hangs in a call still fails the check, but a stopped\n"
    "                     module stays loaded, so the checks after it are not run; and what\n"
    "                     the guard cannot contain takes gaugecheck down or hangs it: a\n"
    "                     module that ends the process in a way the host does not see,\n"
    "                     faults in a thread of its own, hangs holding the heap's or the\n"
    "                     loader's lock, damages the heap or takes all memory\n"
    "      --expect SCENARIO   instead of the checks, run each step of the scenario file (or of\n"
    "                     every .scenario file of the folder) on the gauge loaded afresh, and\n"
    "                     compare its picture, texts, key events and sounds with the files kept\n"
    "                     beside it; may be repeated\n"
    "      --update       with --expect: write those files from what the steps show\n"
    "      --differences FOLDER   with --expect: where a step that differs leaves the picture\n"
    "                     drawn, its text and a difference picture (default: beside the\n"
    "                     expected files)\n"
    "  -h, --help         this text\n";

namespace {

using host::Failure;
using host::Status;

bool KnownCheck(const std::string& name) {
    for (const host::CheckDefinition& check : host::Checks())
        if (name == check.name) return true;
    return false;
}

// Makes a handler for a whole number from low to high. The lambda copies the pointers, not what
// they point to, so both what and into must stay valid until the command line is read. The cast to
// T follows the range check, so low and high must fit in T. A refused value leaves *into as it
// was.
template <typename T>
std::function<Status(const std::string&)> Whole(const char* what, long low, long high, T* into) {
    return [=](const std::string& value) -> Status {
        host::Result<long> v = host::ParseWhole(value, {.what = what, .low = low, .high = high});
        if (!v) return std::move(v).error();
        *into = T(*v);
        return {};
    };
}

// Refuses the option at the first name no check has; the names before it are in skipped by then. A
// name given twice is added twice.
Status TakeSkipped(const std::string& value, std::vector<std::string>* skipped) {
    size_t start = 0;
    // The test is <= so that an empty last name is seen: for 'a,' the second round starts at 2,
    // the size of the value, where substr gives an empty string that is looked up like any other
    // name.
    while (start <= value.size()) {
        size_t comma = value.find(',', start);
        std::string name = value.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        if (!KnownCheck(name)) return Failure("no check is named '" + name + "' (gaugecheck --list names them)");
        skipped->push_back(name);
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return {};
}

// --list takes a level when one follows: anything after it that is neither
// an option nor a file name.
host::Option ListOption(int* level) {
    // The last lambda decides whether the next argument is taken as the level: '7' is, '--update'
    // and 'x.gau' are not. 'abc' is taken too, and is then refused as a level rather than read as
    // a module.
    return {
        {"--list"},
        "LEVEL",
        [level](const std::string& value) -> Status {
            host::Result<long> v =
                host::ParseWhole(value, {.what = "level", .low = host::kLowestLevel, .high = host::kHighestLevel});
            if (!v) return Failure("level '" + value + "' is not 1 to 10");
            *level = int(*v);
            return {};
        },
        [](const std::string& next) { return (next.empty() || next[0] != '-') && next.find('.') == std::string::npos; },
        std::to_string(host::kHighestLevel)};
}

// The handlers run after this function has returned, so *o and *seed_given must outlive the table.
// The captured settings refers to the member of *o, not to a local copy, so what a handler writes
// reaches the caller's Options.
host::CommandLine OptionTable(Options* o, bool* seed_given) {
    host::CheckSettings& settings = o->settings;
    return {
        {
            {{"--level"}, "N", Whole("level", host::kLowestLevel, host::kHighestLevel, &settings.level)},
            {{"--seed"},
             "N",
             [&settings, seed_given](const std::string& value) -> Status {
                 host::Result<long> v = host::ParseWhole(value, {.what = "seed", .low = 0, .high = 2147483647});
                 if (!v) return std::move(v).error();
                 // 0 is a valid seed, so the number alone cannot show that one was given; the flag
                 // does.
                 settings.seed = uint64_t(*v);
                 *seed_given = true;
                 return {};
             }},
            {{"--repeat"}, "N", Whole("repeat count", 1, 100, &settings.repeat)},
            host::Text({"--json"}, "FILE", &o->json_path),
            host::Text({"--junit"}, "FILE", &o->junit_path),
            host::Switch({"--only-failed"}, &o->only_failed),
            {{"--hang-limit"},
             "SECONDS",
             [&settings](const std::string& value) -> Status {
                 host::Result<double> seconds = host::ParseSeconds(value);
                 if (!seconds) return std::move(seconds).error();
                 settings.hang_seconds = *seconds;
                 return {};
             }},
            host::Switch({"--in-process"}, &o->in_process),
            host::Switch({"--check-runner"}, &o->check_runner),
            {{"--skip"}, "NAMES", [o](const std::string& value) { return TakeSkipped(value, &o->skipped); }},
            ListOption(&o->list_level),
            {{"--expect"},
             "SCENARIO",
             [o](const std::string& value) -> Status {
                 o->scenarios.push_back(value);
                 return {};
             }},
            host::Switch({"--update"}, &o->update),
            host::Text({"--differences"}, "FOLDER", &o->differences_folder),
        },
        [o](const std::string& argument) -> Status {
            o->modules.push_back(argument);
            return {};
        },
    };
}

// The scenarios are run instead of the checks: the checks' options would be
// left unused, and the scenarios' options mean nothing without them.
Status CheckScenarioOptions(const Options& o, bool seed_given) {
    bool scenarios = !o.scenarios.empty();
    if (!scenarios && (o.update || !o.differences_folder.empty()))
        return Failure(std::string(o.update ? "--update" : "--differences") + " goes with --expect SCENARIO");
    // Level and repeat are compared with their defaults, so only a differing value is noticed:
    // with a default level of 5, --level 5 beside --expect passes and --level 6 is refused. The
    // seed is judged by its flag. The hang limit is not tested, because it applies to scenario
    // steps too.
    const host::CheckSettings defaults;
    if (scenarios && (seed_given || o.settings.level != defaults.level || o.settings.repeat != defaults.repeat ||
                      !o.skipped.empty() || !o.json_path.empty() || !o.junit_path.empty() || o.only_failed ||
                      o.in_process))
        return Failure(
            "--expect runs the scenarios instead of the checks: leave out --level, --seed, --repeat, "
            "--skip, --json, --junit, --only-failed and --in-process, or check the module in a run of its own");
    if (scenarios && o.modules.size() > 1)
        return Failure("--expect runs one module's scenarios: name one module, or run each in a command of its own");
    return {};
}

// The process id sets apart two processes started in the same tick. The product wraps in 64 bits
// and is taken before the xor; the remainder leaves 0 to 999999999, which lies inside the range
// --seed accepts, so a seed from the log can be given back.
uint64_t FreshSeed() { return (GetTickCount64() * 2654435761u ^ GetCurrentProcessId()) % 1000000000; }

}  // namespace

host::Result<Options> ReadOptions(int argc, const char* const* argv) {
    Options o;
    bool seed_given = false;
    host::Result<host::Asked> asked = host::ReadCommandLine(OptionTable(&o, &seed_given), argc, argv);
    if (!asked) return std::move(asked).error();
    if (*asked == host::Asked::kUsage) return Options{.usage = true};
    // Returns before the module test because neither of these needs a module on the command line;
    // the scenario rules and the fresh seed are passed over as well. A list_level of 0 means that
    // --list was not given.
    if (o.list_level || o.check_runner) return o;
    if (o.modules.empty()) return Failure("name the module to check");
    if (Status scenarios = CheckScenarioOptions(o, seed_given); !scenarios) return std::move(scenarios).error();
    if (!seed_given) o.settings.seed = FreshSeed();
    return o;
}

}  // namespace gaugecheck
