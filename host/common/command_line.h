// Every tool's command line read from a table of its options, and the one
// way every tool ends when something is wrong: a bad command line is named
// and ends the run with status 2; a run that could not do its job says why
// in one line and ends with status 1. Standard C++ only, so that the tools
// built for the build machine use it too.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace host {

constexpr int kRunFailed = 1;       // the run could not do its job
constexpr int kBadCommandLine = 2;  // the command line asks for what cannot be done

// A tool's messages on the standard error, one line each, after its name.
class ToolMessages {
public:
    explicit ToolMessages(std::string tool) : tool_(std::move(tool)) {}

    // "TOOL: WHY (TOOL --help lists the options)"; returns kBadCommandLine.
    int BadCommandLine(const std::string& why) const;
    // "TOOL: WHY"; returns kRunFailed.
    int Failed(const std::string& why) const;
    // "TOOL: warning: WHAT"
    void Warning(const std::string& what) const;

private:
    std::string tool_;
};

// One option: the names it answers to ("-o", "--output"), what value it
// takes as the usage names it ("FILE"; "" for a switch, which takes none),
// and what to do with the value ("" for a switch). `take` returns false and
// *why when the value is bad; the message then starts with the option's name
// as it was written.
struct Option {
    std::vector<std::string> names;
    std::string value;
    std::function<bool(const std::string& value, std::string* why)> take;
};

struct CommandLine {
    std::string usage;  // printed on the standard output for -h and --help
    std::vector<Option> options;
    // Takes an argument that is not an option: false and *why when there is
    // no room for it.
    std::function<bool(const std::string& argument, std::string* why)> operand;
};

// A switch that sets *on.
Option Switch(std::vector<std::string> names, bool* on);
// An option whose value is kept as written.
Option Text(std::vector<std::string> names, std::string value, std::string* into);

// Reads the arguments after the program's name against the table. nullopt
// when the run goes on; else the status to end with: 0 once the usage is
// printed, kBadCommandLine once what is wrong is named.
std::optional<int> ReadCommandLine(const CommandLine& table, const ToolMessages& messages, int argc,
                                   const char* const* argv);

}  // namespace host
