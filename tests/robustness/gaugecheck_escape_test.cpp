// gaugecheck on the gauges that do what no guard in the host's process
// contains (the escaping fixtures, tests/fixtures/escape_cases.txt, its
// gaugecheck column): every check runs, each in a runner of its own, and
// gives its verdict; the FAIL line names what the module did; the log ends
// with the tally, the JSON is written and agrees with it, and the run ends
// within the hang limit and a margin for each check.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "escape_cases.h"
#include "json_reader.h"
#include "scratch_file.h"
#include "tool_run.h"

namespace {

using test::EscapeCase;

const std::string kArguments = " --level 3 --hang-limit 2";
constexpr int kChecks = 5;  // at level 3
constexpr double kHangSeconds = 2;
// What a runner is given over the hang limit for its own guard to tell a hang (host/check/check_runners.cpp).
constexpr double kRunnerMarginSeconds = 3;
// Wine's start under an emulator on a busy machine, on top of the limits.
constexpr double kMarginSeconds = 40;

using test::LinesStarting;

class GaugecheckOnEscape : public testing::TestWithParam<EscapeCase> {};

TEST_P(GaugecheckOnEscape, EveryCheckRunsAndTheFailureNamesIt) {
    const EscapeCase& c = GetParam();
    ASSERT_GE(c.says.size(), 3u) << "no gaugecheck column";
    std::vector<std::string> says = c.gaugecheck_says();
    std::string check;
    if (!says.empty()) {
        size_t colon = says[0].find(": ");
        ASSERT_NE(colon, std::string::npos) << "no check named in the gaugecheck column";
        check = says[0].substr(0, colon);
        says[0] = says[0].substr(colon + 2);
    }
    test::ScratchFile json_file("gaugecheck_" + c.fixture, ".json");
    const std::string& json_path = json_file.path();
    ULONGLONG started = GetTickCount64();
    test::ToolRun run = test::RunTool("gaugecheck", c.path() + kArguments + " --json " + json_path);
    double seconds = (GetTickCount64() - started) / 1000.0;
    EXPECT_LT(seconds, (c.hangs ? kChecks * (kHangSeconds + kRunnerMarginSeconds) : 0) + kMarginSeconds) << run.output;

    std::vector<std::string> passes = LinesStarting(run.output, "PASS "), failures = LinesStarting(run.output, "FAIL ");
    EXPECT_EQ(passes.size() + failures.size(), size_t(kChecks)) << "a check gave no verdict\n" << run.output;
    EXPECT_EQ(run.status, failures.empty() ? 0u : 1u) << run.output;
    EXPECT_EQ(failures.empty(), check.empty()) << run.output;
    if (!check.empty()) {
        std::vector<std::string> meant = LinesStarting(run.output, "FAIL " + check + ": ");
        ASSERT_EQ(meant.size(), 1u) << run.output;
        EXPECT_TRUE(test::SaysInOrder(meant[0].substr(std::string("FAIL " + check + ": ").size()), says));
    }
    std::string tally = std::to_string(passes.size()) + " passed, " + std::to_string(failures.size()) + " failed";
    EXPECT_EQ(LinesStarting(run.output, tally).size(), 1u) << "no tally '" << tally << "'\n" << run.output;

    test::Json json;
    std::string error;
    ASSERT_TRUE(test::JsonParser(test::FileBytes(json_path)).Parse(&json, &error)) << error;
    EXPECT_EQ(json["failed"].number, double(failures.size()));
    EXPECT_EQ(json["passed"].number, double(passes.size()));
    EXPECT_EQ(json["modules"][0]["checks"].size(),
              passes.size() + failures.size() + LinesStarting(run.output, "NOTE ").size());
}

std::vector<std::string> table_problems;
const std::vector<EscapeCase> kCases = test::EscapeCases(&table_problems);

TEST(EscapeTable, EveryRowHasAGaugecheckColumn) {
    for (const std::string& problem : table_problems) ADD_FAILURE() << problem;
    EXPECT_FALSE(kCases.empty());
    for (const EscapeCase& c : kCases) EXPECT_GE(c.says.size(), 3u) << c.fixture;
}

INSTANTIATE_TEST_SUITE_P(EachEscape, GaugecheckOnEscape, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<EscapeCase>& info) { return info.param.fixture; });

}  // namespace
