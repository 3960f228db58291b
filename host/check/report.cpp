/*
 * Turns the lines a check run has gathered into text: single log lines, a closing count and a JSON
 * document, and lists the checks themselves for a given level. The log and the JSON take their
 * result words from ResultName and their totals from Count, so the two agree. The run is only
 * read, and each function returns its text for the caller to print or save.
 */
#include "report.h"

#include "json_writer.h"

namespace host {

namespace {

const char* ResultName(CheckLine::Result result) {
    switch (result) {
    case CheckLine::kPass: return "PASS";
    case CheckLine::kFail: return "FAIL";
    case CheckLine::kNote: return "NOTE";
    }
    // Reached only by a value outside the three. With no default above, a compiler can warn when a
    // result is added without its word.
    return "";
}

int Count(const CheckRun& run, CheckLine::Result result) {
    int n = 0;
    for (const CheckLine& line : run.lines) n += line.result == result;
    return n;
}

}  // namespace

std::string LogLine(const CheckLine& line) {
    return std::string(ResultName(line.result)) + " " + line.name + ": " + line.text;
}

// Notes are in neither figure: a PASS, a NOTE and a FAIL give "1 passed, 1 failed".
std::string Tally(const CheckRun& run) {
    return std::to_string(Count(run, CheckLine::kPass)) + " passed, " + std::to_string(Count(run, CheckLine::kFail)) +
           " failed";
}

std::string ReportJson(const CheckRun& run) {
    JsonWriter json;
    json.BeginObject();
    json.Key("module").Text(run.settings.module_path);
    json.Key("level").Number(run.settings.level);
    json.Key("seed").Number(int64_t(run.settings.seed));
    json.Key("repeat").Number(run.settings.repeat);
    json.Key("checks").BeginArray();
    for (const CheckLine& line : run.lines) {
        json.BeginObject();
        json.Key("name").Text(line.name);
        json.Key("level").Number(line.level);
        json.Key("result").Text(ResultName(line.result));
        json.Key("text").Text(line.text);
        json.EndObject();
    }
    json.EndArray();
    json.Key("passed").Number(Count(run, CheckLine::kPass));
    json.Key("failed").Number(Count(run, CheckLine::kFail));
    json.EndObject();
    return json.str() + "\n";
}

std::string CheckList(int level) {
    std::string text;
    for (const CheckDefinition& check : Checks()) {
        if (check.level > level) continue;
        std::string name = check.name;
        // Pads the name to 16 columns, so "real-time" gets seven blanks; a longer name would be
        // cut to 16.
        name.resize(16, ' ');
        text +=
            name + "level " + std::to_string(check.level) + (check.level < 10 ? "   " : "  ") + check.meaning + "\n";
    }
    return text;
}

}  // namespace host
