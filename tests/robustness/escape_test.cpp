// Gauges that do what no guard in the host's process contains (the escaping
// fixtures, tests/fixtures/escape_cases.txt): each through panelhost as a
// user meets it, each module in a runner of its own. Alone, beside a healthy
// gauge, through --describe --json and as a batch line followed by a healthy
// line: the status and the message name it and what it did, the healthy
// gauge draws exactly as it does alone, the stopped one's place is crossed
// out, and every run ends within the hang limit and a margin.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "escape_cases.h"
#include "json_reader.h"
#include "png_image.h"
#include "scratch_file.h"
#include "tool_run.h"

namespace {

using test::EscapeCase;

constexpr double kHangSeconds = 2;
// Wine's start under an emulator on a busy machine, on top of the limit.
constexpr double kMarginSeconds = 40;
// What a describing child is given over the limit to tell a hang itself (host/cli/run.cpp).
constexpr double kDescribingMarginSeconds = 3;
const std::string kHangLimit = " --hang-limit 2";
const std::string kHealthy = "modules/KAVORN_CHT.gau";
constexpr int kFixtureX = 300;
// The stopped mark's frame (host/drawing/stopped_mark.cpp), as the PNG holds it: 0xAABBGGRR.
constexpr uint32_t kStoppedFrame = 0xFF2828FF;

struct TimedRun {
    test::ToolRun run;
    double seconds = 0;
};

// A run of panelhost with the arguments as given; a batch takes its hang limit on each line.
TimedRun Panelhost(const EscapeCase& c, const std::string& arguments, bool errors_apart = false,
                   double limit_seconds = kHangSeconds + kMarginSeconds) {
    ULONGLONG started = GetTickCount64();
    TimedRun timed{test::RunTool("panelhost", arguments, "", errors_apart)};
    timed.seconds = (GetTickCount64() - started) / 1000.0;
    EXPECT_LT(timed.seconds, limit_seconds) << "panelhost " << arguments;
    if (!c.hangs) {
        EXPECT_LT(timed.seconds, kMarginSeconds) << "waited for a hang that is none: panelhost " << arguments;
    }
    return timed;
}

}  // namespace

namespace {

DWORD StatusOf(const EscapeCase& c) { return c.stops() ? 1 : 0; }

// The parts a tool's report holds, the first after the module's path.
std::vector<std::string> Expected(const EscapeCase& c, const std::vector<std::string>& says) {
    std::vector<std::string> parts = says;
    if (!parts.empty()) parts[0] = c.path() + ": " + parts[0];
    return parts;
}

// What panelhost printed, and that it named nothing stopped that the case does not.
void ExpectSays(const EscapeCase& c, const std::string& output) {
    if (c.stops())
        EXPECT_TRUE(test::SaysInOrder(output, Expected(c, c.panelhost_says())));
    else
        EXPECT_EQ(output.find("stopped: "), std::string::npos) << output;
}

// How many pixels of the region at the picture's origin differ from the reference.
int Differing(const test::Png& reference, const test::Png& drawn) {
    if (drawn.width < reference.width || drawn.height < reference.height) return reference.width * reference.height;
    int differing = 0;
    for (int y = 0; y < reference.height; ++y)
        for (int x = 0; x < reference.width; ++x) differing += drawn.word(x, y) != reference.word(x, y);
    return differing;
}

test::Png HealthyAlone(const EscapeCase& c, const std::string& arguments = "") {
    test::ScratchFile picture("escape_healthy", ".png");
    TimedRun healthy = Panelhost(c, kHealthy + arguments + kHangLimit + " -o " + picture.path());
    EXPECT_EQ(healthy.run.status, 0u) << healthy.run.output;
    test::Png png = test::ReadPng(picture.path());
    EXPECT_GT(png.width, 0);
    return png;
}

class EscapingGauge : public testing::TestWithParam<EscapeCase> {};

TEST_P(EscapingGauge, Alone) {
    const EscapeCase& c = GetParam();
    test::ScratchFile picture("escape_alone", ".png");
    TimedRun alone = Panelhost(c, c.path() + " -c 10,10 -o " + picture.path() + kHangLimit);
    EXPECT_EQ(alone.run.status, StatusOf(c)) << alone.run.output;
    ExpectSays(c, alone.run.output);
    test::Png drawn = test::ReadPng(picture.path());
    ASSERT_GT(drawn.width, 0);
    // A gauge stopped while it ran is crossed out; one whose end failed ran and drew to the end.
    bool stopped_running = c.stops() && c.panelhost_says()[0].rfind("gauge ", 0) == 0;
    EXPECT_EQ(drawn.word(0, 0) == kStoppedFrame, stopped_running) << "its place's corner";
}

TEST_P(EscapingGauge, BesideAHealthyGauge) {
    const EscapeCase& c = GetParam();
    test::Png alone = HealthyAlone(c, " -c 2000,2000");
    ASSERT_LE(alone.width, kFixtureX);
    test::ScratchFile picture("escape_beside", ".png");
    test::ScratchFile layout("escape_beside", ".ini",
                             "[gauges]\n" + kHealthy + ", 0, 0\n" + c.path() + ", " + std::to_string(kFixtureX) + ", 0\n");
    TimedRun beside =
        Panelhost(c, layout.path() + " -c " + std::to_string(kFixtureX + 10) + ",10 -o " + picture.path() + kHangLimit);
    EXPECT_EQ(beside.run.status, StatusOf(c)) << beside.run.output;
    ExpectSays(c, beside.run.output);
    EXPECT_EQ(beside.run.output.find(kHealthy + ": "), std::string::npos) << "the healthy gauge was named";
    EXPECT_EQ(Differing(alone, test::ReadPng(picture.path())), 0)
        << "pixels of the healthy gauge that differ from its picture alone";
}

TEST_P(EscapingGauge, DescribeJson) {
    const EscapeCase& c = GetParam();
    bool stops = !c.describe_says().empty();
    TimedRun described = Panelhost(c, "--describe --json " + c.path() + kHangLimit, true,
                                   kHangSeconds + kDescribingMarginSeconds + kMarginSeconds);
    EXPECT_EQ(described.run.status, stops ? 1u : 0u) << described.run.output << described.run.errors;
    test::Json json;
    std::string error;
    ASSERT_TRUE(test::JsonParser(described.run.output).Parse(&json, &error)) << error << "\n" << described.run.output;
    const test::Json& stopped = json["run"]["stopped"];
    ASSERT_EQ(stopped.size(), stops ? 1u : 0u) << described.run.output;
    if (stops) {
        EXPECT_TRUE(test::SaysInOrder(stopped[0].text, Expected(c, c.describe_says())));
    }
}

// The next line of the batch runs and draws as it does alone, and only the
// escaping line's failure is told.
TEST_P(EscapingGauge, BatchLineThenAHealthyLine) {
    const EscapeCase& c = GetParam();
    test::Png alone = HealthyAlone(c);
    test::ScratchFile first("escape_batch", ".png"), second("escape_batch", ".png");
    test::ScratchFile batch("escape_batch", ".txt",
                            c.path() + kHangLimit + " -o " + first.path() + "\n" + kHealthy + kHangLimit + " -o " +
                                second.path() + "\n");
    TimedRun run = Panelhost(c, "--batch " + batch.path());
    EXPECT_EQ(run.run.status, StatusOf(c)) << run.run.output;
    ExpectSays(c, run.run.output);
    std::string line_failed = batch.path() + ":1: the run ended with status 1";
    EXPECT_EQ(run.run.output.find(line_failed) != std::string::npos, c.stops()) << run.run.output;
    EXPECT_EQ(run.run.output.find(":2: "), std::string::npos) << "the healthy line was told of\n" << run.run.output;
    test::Png drawn = test::ReadPng(second.path());
    EXPECT_EQ(drawn.width, alone.width);
    EXPECT_EQ(Differing(alone, drawn), 0) << "pixels of the healthy line's picture that differ from it alone";
}

std::vector<std::string> table_problems;
const std::vector<EscapeCase> kCases = test::EscapeCases(&table_problems);

TEST(EscapeTable, EveryRowIsReadAndItsFixtureBuilt) {
    for (const std::string& problem : table_problems) ADD_FAILURE() << problem;
    EXPECT_FALSE(kCases.empty());
    for (const EscapeCase& c : kCases)
        EXPECT_NE(GetFileAttributesA(c.path().c_str()), INVALID_FILE_ATTRIBUTES) << c.path();
}

INSTANTIATE_TEST_SUITE_P(EachEscape, EscapingGauge, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<EscapeCase>& info) { return info.param.fixture; });

}  // namespace
