#include "command_line.h"

#include <algorithm>
#include <cstdio>

#include "text_utilities.h"

namespace host {

int ToolMessages::BadCommandLine(const std::string& why) const {
    std::fprintf(stderr, "%s: %s (%s --help lists the options)\n", tool_.c_str(), Printable(why).c_str(),
                 tool_.c_str());
    return kBadCommandLine;
}

int ToolMessages::Failed(const std::string& why) const {
    std::fprintf(stderr, "%s: %s\n", tool_.c_str(), Printable(why).c_str());
    return kRunFailed;
}

void ToolMessages::Warning(const std::string& what) const {
    std::fprintf(stderr, "%s: warning: %s\n", tool_.c_str(), Printable(what).c_str());
}

Option Switch(std::vector<std::string> names, bool* on) {
    return {std::move(names), "", [on](const std::string&, std::string*) { return *on = true; }};
}

Option Text(std::vector<std::string> names, std::string value, std::string* into) {
    return {std::move(names), std::move(value), [into](const std::string& v, std::string*) {
                *into = v;
                return true;
            }};
}

namespace {

const Option* Find(const CommandLine& table, const std::string& name) {
    for (const Option& option : table.options)
        if (std::find(option.names.begin(), option.names.end(), name) != option.names.end()) return &option;
    return nullptr;
}

}  // namespace

std::optional<int> ReadCommandLine(const CommandLine& table, const ToolMessages& messages, int argc,
                                   const char* const* argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        std::string why;
        if (argument == "-h" || argument == "--help") {
            std::fputs(table.usage.c_str(), stdout);
            return 0;
        }
        if (argument.size() < 2 || argument[0] != '-') {
            if (!table.operand(argument, &why)) return messages.BadCommandLine(why);
            continue;
        }
        const Option* option = Find(table, argument);
        if (!option) return messages.BadCommandLine("unknown option '" + argument + "'");
        std::string value;
        if (!option->value.empty()) {
            if (i + 1 >= argc)
                return messages.BadCommandLine("option " + argument + " needs a value: " + argument + " " +
                                               option->value);
            value = argv[++i];
        }
        if (!option->take(value, &why)) return messages.BadCommandLine(argument + ": " + why);
    }
    return std::nullopt;
}

}  // namespace host
