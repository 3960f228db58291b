/*
 * Reads the arguments from left to right, handing each option's value to its take callback and
 * everything else to operand. Reading stops at the first Error or at a request for help, and what
 * earlier callbacks have set stays set. Switch and Text make table entries that write through a
 * pointer, so its target must still exist when the line is read.
 */
#include "command_line.h"

#include <algorithm>
#include <cstdio>

#include "text_utilities.h"

namespace host {

void ToolMessages::BadCommandLine(const std::string& why) const {
    std::fprintf(stderr, "%s: %s (%s --help lists the options)\n", tool_.c_str(), Printable(why).c_str(),
                 tool_.c_str());
}

void ToolMessages::Failed(const std::string& why) const {
    std::fprintf(stderr, "%s: %s\n", tool_.c_str(), Printable(why).c_str());
}

void ToolMessages::Warning(const std::string& what) const {
    std::fprintf(stderr, "%s: warning: %s\n", tool_.c_str(), Printable(what).c_str());
}

Option Switch(std::vector<std::string> names, bool* on) {
    return {std::move(names), "", [on](const std::string&) {
                *on = true;
                return Status();
            }};
}

Option Text(std::vector<std::string> names, std::string value, std::string* into) {
    return {std::move(names), std::move(value), [into](const std::string& v) {
                *into = v;
                return Status();
            }};
}

namespace {

const Option* Find(const CommandLine& table, const std::string& name) {
    for (const Option& option : table.options)
        if (std::find(option.names.begin(), option.names.end(), name) != option.names.end()) return &option;
    return nullptr;
}

// The option's value, taken from the arguments after it at *i when it has one.
Result<std::string> ValueOf(const Option& option, const std::string& written, int* i, int argc,
                            const char* const* argv) {
    bool has_next = *i + 1 < argc;
    // A switch leaves *i alone, so the next argument is read on its own.
    if (option.value.empty()) return std::string();
    // Moving *i on marks the next argument as used. When value_follows refuses it, *i stays and
    // the main loop reads that argument next.
    if (option.value_follows)
        return has_next && option.value_follows(argv[*i + 1]) ? std::string(argv[++*i]) : option.value_left_out;
    if (!has_next) return Failure("option " + written + " needs a value: " + written + " " + option.value);
    // Whatever follows is taken, even with a leading dash: "-o -q" gives -o the value "-q".
    return std::string(argv[++*i]);
}

}  // namespace

Result<Asked> ReadCommandLine(const CommandLine& table, int argc, const char* const* argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        // Help ends the reading at once, but an Error in an earlier argument comes first.
        if (argument == "-h" || argument == "--help") return Asked::kUsage;
        // An empty argument and a lone "-" count as operands.
        if (argument.size() < 2 || argument[0] != '-') {
            if (Status taken = table.operand(argument); !taken) return std::move(taken).error();
            continue;
        }
        // Names match only as a whole, so "--output=x" is not split into name and value.
        const Option* option = Find(table, argument);
        if (!option) return Failure("unknown option '" + argument + "'");
        Result<std::string> value = ValueOf(*option, argument, &i, argc, argv);
        if (!value) return std::move(value).error();
        if (Status taken = option->take(*value); !taken) return Failure(argument + ": " + taken.message());
    }
    return Asked::kRun;
}

}  // namespace host
