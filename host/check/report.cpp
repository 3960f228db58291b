/*
 * Turns finished check runs into text: log lines, tallies, a JSON report, a JUnit XML report and
 * the list of checks. The reports read the lines and settings of each CheckRun without changing
 * them, and return a string for the caller to print or store. Tallies and JSON work line by line,
 * while the JUnit report first gathers the lines of each check into one case, so its totals count
 * cases and not lines.
 */
#include "report.h"

#include <algorithm>

#include "json_writer.h"
#include "path_names.h"

namespace host {

namespace {

const char* ResultName(CheckLine::Result result) {
    switch (result) {
    case CheckLine::kPass: return "PASS";
    case CheckLine::kFail: return "FAIL";
    case CheckLine::kNote: return "NOTE";
    }
    return "";
}

// Counts lines, not checks: a check that left two FAIL lines would add 2 here, but only one
// failure to the JUnit report.
int Count(const CheckRun& run, CheckLine::Result result) {
    int n = 0;
    for (const CheckLine& line : run.lines) n += line.result == result;
    return n;
}

int Count(const std::vector<const CheckRun*>& runs, CheckLine::Result result) {
    int n = 0;
    for (const CheckRun* run : runs) n += Count(*run, result);
    return n;
}

// A negative value stands for 'not known', while 0 is a real value: -1 is written as null, 0 as 0.
// The key is written either way, so every line's object has the same keys.
void NumberOrNull(JsonWriter& json, const char* key, int value) {
    json.Key(key);
    if (value < 0)
        json.Null();
    else
        json.Number(value);
}

void TextOrNull(JsonWriter& json, const char* key, const std::string& value) {
    json.Key(key);
    if (value.empty())
        json.Null();
    else
        json.Text(value);
}

void LineJson(JsonWriter& json, const CheckRun& run, const CheckLine& line) {
    const Finding& f = line.finding;
    json.BeginObject();
    json.Key("check").Text(line.name);
    json.Key("level").Number(line.level);
    json.Key("result").Text(ResultName(line.result));
    TextOrNull(json, "rule", f.rule);
    TextOrNull(json, "call_kind", f.call_kind);
    TextOrNull(json, "routine", f.routine);
    TextOrNull(json, "system_routine", f.system_routine);
    NumberOrNull(json, "service", f.service);
    NumberOrNull(json, "element", f.element);
    NumberOrNull(json, "area", f.area);
    NumberOrNull(json, "frame", f.frame);
    json.Key("seed").Number(int64_t(run.settings.seed));
    // Tested for presence, not for its value, so an offset of 0 is still written as a number.
    json.Key("module_offset");
    if (f.module_offset)
        json.Number(*f.module_offset);
    else
        json.Null();
    TextOrNull(json, "symbol", f.symbol);
    json.Key("text").Text(line.text);
    json.EndObject();
}

// Text in an attribute or an element: the markup characters escaped, and
// the control characters XML 1.0 cannot hold replaced.
std::string Xml(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&apos;"; break;
        default:
            // The cast matters where char is signed: the bytes of a UTF-8 character from 0x80 up
            // would be negative there, fall below 0x20 and turn into question marks. A carriage
            // return is replaced as well; only newline and tab are kept.
            if (static_cast<unsigned char>(c) < 0x20 && c != '\n' && c != '\t')
                out += "?";
            else
                out += c;
        }
    }
    return out;
}

// A check's lines in one run: its PASS or FAIL, if it ran, and its notes.
struct CheckCase {
    std::string name;
    const CheckLine* verdict = nullptr;
    std::vector<const CheckLine*> notes;
};

// Only neighbouring lines are joined, so a check's lines must stand together in run.lines; lines
// A, B, A would give three cases. With several verdicts the last one stands. The cases point into
// run.lines, so the run must outlive them and its lines must not be added to meanwhile.
std::vector<CheckCase> Cases(const CheckRun& run) {
    std::vector<CheckCase> cases;
    for (const CheckLine& line : run.lines) {
        if (cases.empty() || cases.back().name != line.name) cases.push_back({line.name});
        if (line.result == CheckLine::kNote)
            cases.back().notes.push_back(&line);
        else
            cases.back().verdict = &line;
    }
    return cases;
}

}  // namespace

std::string LogLine(const CheckLine& line) {
    return std::string(ResultName(line.result)) + " " + line.name + ": " + line.text;
}

std::string Tally(const CheckRun& run) {
    return std::to_string(Count(run, CheckLine::kPass)) + " passed, " + std::to_string(Count(run, CheckLine::kFail)) +
           " failed";
}

bool AnyFailed(const CheckRun& run) { return Count(run, CheckLine::kFail) > 0; }

// For a.gau with 3 passed and b.gau with 2 passed and 1 failed this gives '2 modules: 5 passed, 1
// failed (failed: b.gau)'.
std::string TotalTally(const std::vector<const CheckRun*>& runs) {
    std::string failing;
    for (const CheckRun* run : runs)
        if (AnyFailed(*run)) failing += (failing.empty() ? "" : ", ") + run->settings.module_path;
    return std::to_string(runs.size()) + " modules: " + std::to_string(Count(runs, CheckLine::kPass)) + " passed, " +
           std::to_string(Count(runs, CheckLine::kFail)) + " failed" +
           (failing.empty() ? std::string() : " (failed: " + failing + ")");
}

std::string ReportJson(const std::vector<const CheckRun*>& runs) {
    JsonWriter json;
    json.BeginObject();
    // Level, seed and repeat are taken from the first run and stand for the whole report, which
    // holds as long as all runs share their settings apart from the path. Without runs these keys
    // are left out, and the modules array is empty.
    if (!runs.empty()) {
        const CheckSettings& settings = runs.front()->settings;
        json.Key("level").Number(settings.level);
        json.Key("seed").Number(int64_t(settings.seed));
        json.Key("repeat").Number(settings.repeat);
    }
    json.Key("modules").BeginArray();
    for (const CheckRun* run : runs) {
        json.BeginObject();
        json.Key("module").Text(run->settings.module_path);
        json.Key("checks").BeginArray();
        for (const CheckLine& line : run->lines) LineJson(json, *run, line);
        json.EndArray();
        json.Key("passed").Number(Count(*run, CheckLine::kPass));
        json.Key("failed").Number(Count(*run, CheckLine::kFail));
        json.EndObject();
    }
    json.EndArray();
    json.Key("passed").Number(Count(runs, CheckLine::kPass));
    json.Key("failed").Number(Count(runs, CheckLine::kFail));
    json.EndObject();
    return json.str() + "\n";
}

std::string JUnitXml(const std::vector<const CheckRun*>& runs) {
    std::string suites;
    int all_tests = 0, all_failures = 0, all_skipped = 0;
    for (size_t i = 0; i < runs.size(); ++i) {
        const CheckRun& run = *runs[i];
        std::string module = FileName(run.settings.module_path);
        std::string cases;
        int tests = 0, failures = 0, skipped = 0;
        for (const CheckCase& c : Cases(run)) {
            ++tests;
            cases += "    <testcase classname=\"" + Xml(module) + "\" name=\"" + Xml(c.name) + "\">\n";
            // A case with notes but no PASS or FAIL is reported as skipped, with its first note as
            // the reason; its other notes are not written.
            if (!c.verdict) {
                ++skipped;
                cases += "      <skipped message=\"" + Xml(c.notes.empty() ? "" : c.notes.front()->text) + "\"/>\n";
            } else if (c.verdict->result == CheckLine::kFail) {
                ++failures;
                cases += "      <failure message=\"" + Xml(c.verdict->text) + "\" type=\"" +
                         Xml(c.verdict->finding.rule.empty() ? c.name : c.verdict->finding.rule) + "\">" +
                         Xml(LogLine(*c.verdict)) + "</failure>\n";
            }
            std::string out;
            for (const CheckLine* line : c.notes)
                if (c.verdict) out += LogLine(*line) + "\n";
            // The PASS line goes ahead of the notes, as in a log. A FAIL line is not added, since
            // the failure element already holds it.
            if (c.verdict && c.verdict->result == CheckLine::kPass) out = LogLine(*c.verdict) + "\n" + out;
            if (!out.empty()) cases += "      <system-out>" + Xml(out) + "</system-out>\n";
            cases += "    </testcase>\n";
        }
        // Put together after the cases because the opening tag carries their counts.
        suites += "  <testsuite name=\"" + Xml(run.settings.module_path) + "\" id=\"" + std::to_string(i) +
                  "\" tests=\"" + std::to_string(tests) + "\" failures=\"" + std::to_string(failures) +
                  "\" errors=\"0\" skipped=\"" + std::to_string(skipped) + "\">\n";
        suites += "    <properties>\n      <property name=\"level\" value=\"" + std::to_string(run.settings.level) +
                  "\"/>\n      <property name=\"seed\" value=\"" + std::to_string(run.settings.seed) +
                  "\"/>\n    </properties>\n";
        suites += cases + "  </testsuite>\n";
        all_tests += tests, all_failures += failures, all_skipped += skipped;
    }
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<testsuites name=\"gaugecheck\" tests=\"" +
           std::to_string(all_tests) + "\" failures=\"" + std::to_string(all_failures) + "\" errors=\"0\" skipped=\"" +
           std::to_string(all_skipped) + "\">\n" + suites + "</testsuites>\n";
}

std::string CheckList(int level) {
    std::string text;
    for (const CheckDefinition& check : Checks()) {
        if (check.level > level) continue;
        std::string name = check.name;
        // Pads the name to a column of 16, but resize also cuts: a name must stay under 16
        // characters to remain whole with a gap after it. The spaces after the level keep the
        // meanings aligned, as 'level 5' plus three and 'level 10' plus two both take 10
        // characters.
        name.resize(16, ' ');
        text +=
            name + "level " + std::to_string(check.level) + (check.level < 10 ? "   " : "  ") + check.meaning + "\n";
    }
    return text;
}

}  // namespace host
