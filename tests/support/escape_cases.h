// The table of escaping fixtures and what each tool says of them
// (tests/fixtures/escape_cases.txt, copied beside the fixtures in the build
// folder), for every test that runs them.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace test {

struct EscapeCase {
    std::string fixture;  // "escape_nt_terminate"
    bool hangs = false;
    // The columns after the first two, each as its parts in order; empty
    // when nothing is stopped. A column written "=" holds the third's.
    std::vector<std::vector<std::string>> says;

    std::string path() const { return "fixtures/" + fixture + ".gau"; }
    bool stops() const { return !says[0].empty(); }
    const std::vector<std::string>& panelhost_says() const { return says[0]; }
    const std::vector<std::string>& describe_says() const { return says[1]; }
    // The check whose FAIL line is meant ("threads: "...) before the parts; empty when every check passes.
    const std::vector<std::string>& gaugecheck_says() const { return says[2]; }
};

// A case by its name in GoogleTest's messages.
inline void PrintTo(const EscapeCase& c, std::ostream* out) { *out << c.fixture; }

inline std::vector<std::string> SplitOn(const std::string& text, const std::string& separator) {
    std::vector<std::string> parts;
    for (size_t at = 0;;) {
        size_t next = text.find(separator, at);
        parts.push_back(text.substr(at, next == std::string::npos ? std::string::npos : next - at));
        if (next == std::string::npos) return parts;
        at = next + separator.size();
    }
}

// Every row of the table; what could not be read in *problems. Read before
// GoogleTest runs (for its parameters), so it reports nothing itself.
inline std::vector<EscapeCase> EscapeCases(std::vector<std::string>* problems,
                                           const std::string& table = "fixtures/escape_cases.txt") {
    std::vector<EscapeCase> cases;
    std::ifstream in(table);
    if (!in) problems->push_back("cannot read " + table);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> columns = SplitOn(line, " | ");
        if (columns.size() < 4 || (columns[1] != "yes" && columns[1] != "no")) {
            problems->push_back(table + ": not a row of the table: " + line);
            continue;
        }
        EscapeCase& c = cases.emplace_back(EscapeCase{columns[0], columns[1] == "yes", {}});
        for (size_t i = 2; i < columns.size(); ++i)
            c.says.push_back(columns[i] == "=" ? c.says[0]
                             : columns[i] == "-" ? std::vector<std::string>{}
                                                 : SplitOn(columns[i], " ... "));
    }
    return cases;
}

// Whether the parts stand in the text one after another; the text and the
// parts in a test's message when not.
inline testing::AssertionResult SaysInOrder(const std::string& text, const std::vector<std::string>& parts) {
    size_t at = 0;
    for (const std::string& part : parts) {
        size_t found = text.find(part, at);
        if (found == std::string::npos)
            return testing::AssertionFailure() << "does not say '" << part << "' where expected, in:\n" << text;
        at = found + part.size();
    }
    return testing::AssertionSuccess();
}

}  // namespace test
