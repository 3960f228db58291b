// Every tool's command line read from a table of its options, and the way
// every tool says what went wrong: one line on the standard error after the
// tool's name. Which status a tool then ends with is its own main's to say.
// Standard C++ only, so that the tools built for the build machine use it too.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "result.h"

namespace host {

// A tool's messages on the standard error, one line each, after its name.
class ToolMessages {
public:
    explicit ToolMessages(std::string tool) : tool_(std::move(tool)) {}

    // "TOOL: WHY (TOOL --help lists the options)"
    void BadCommandLine(const std::string& why) const;
    // "TOOL: WHY"
    void Failed(const std::string& why) const;
    // "TOOL: warning: WHAT"
    void Warning(const std::string& what) const;

private:
    std::string tool_;
};

// One option: the names it answers to ("-o", "--output"), what value it
// takes as the usage names it ("FILE"; "" for a switch, which takes none),
// and what to do with the value ("" for a switch). `take` fails saying why
// the value is bad; the message then starts with the option's name as it
// was written.
struct Option {
    std::vector<std::string> names;
    std::string value;
    std::function<Status(const std::string& value)> take;
    // Set for an option whose value may be left out ("--list [LEVEL]"):
    // whether the argument after it is its value. When it is not, or none
    // follows, the option takes value_left_out.
    std::function<bool(const std::string& next)> value_follows = nullptr;
    std::string value_left_out = "";
};

struct CommandLine {
    std::vector<Option> options;
    // Takes an argument that is not an option; fails when there is no room for it.
    std::function<Status(const std::string& argument)> operand;
};

// A switch that sets *on.
Option Switch(std::vector<std::string> names, bool* on);
// An option whose value is kept as written.
Option Text(std::vector<std::string> names, std::string value, std::string* into);

// What a command line asks for once it is read.
enum class Asked {
    kRun,    // what the options say
    kUsage,  // only the usage: -h or --help was given
};

// Reads the arguments after the program's name against the table; an Error
// names what is wrong with them ("unknown option '--zoom'", "-f: frame
// count 'lots' is not a whole number").
Result<Asked> ReadCommandLine(const CommandLine& table, int argc, const char* const* argv);

}  // namespace host
