// gaugecheck's command line: its usage, its options, and the settings of
// the checks they ask for.
#pragma once

#include <string>
#include <vector>

#include "checks.h"
#include "result.h"

namespace gaugecheck {

extern const char kUsage[];

struct Options {
    bool usage = false;                // -h or --help: the usage, and nothing else
    int list_level = 0;                // --list: the checks up to this level listed, and nothing else
    std::vector<std::string> modules;  // checked one after the other, in this order
    host::CheckSettings settings;      // for every module: its path is set for each
    std::vector<std::string> skipped;  // checks left out, as --list names them
    std::string json_path;             // "" for no JSON
    std::string junit_path;            // "" for no JUnit XML
    bool only_failed = false;          // the log shows only failures and the tally
    // --in-process: every check in gaugecheck's own process under the guard,
    // instead of each in a runner of its own.
    bool in_process = false;
    // Started by gaugecheck itself to run one check it is handed over the board.
    bool check_runner = false;
    // --expect: the scenario files and folders to run instead of the
    // checks; --update writes their expected files, --differences says
    // where a step that differs leaves what it drew.
    std::vector<std::string> scenarios;
    bool update = false;
    std::string differences_folder;
};

// The options the arguments after the program's name give; an Error says
// what is wrong with the command line. A run not given a seed gets a fresh one.
host::Result<Options> ReadOptions(int argc, const char* const* argv);

}  // namespace gaugecheck
