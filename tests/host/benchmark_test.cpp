// benchmark.exe run as a developer runs it, on few samples: it sets the
// panel up in process and in runners, prints every part of its report, led
// by the whole panel's frame three ways, and its goals, each met or missed.
// Whether a goal is met is the machine's business and no test's: only that
// each is measured and said.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "scratch_file.h"
#include "tool_run.h"

namespace {

using test::ScratchFile;
using test::ToolRun;

// Few samples: the run is about what is printed, not about the figures.
const char kFew[] = "--frames 10 --draws 10";

// Its report with plain line ends, as the C runtime's text mode writes "\r\n".
ToolRun Benchmark(const std::string& arguments) {
    ToolRun run = test::RunTool("benchmark", arguments);
    std::erase(run.output, '\r');
    return run;
}

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// The part of the report from one heading to the next blank line.
std::string Section(const std::string& report, const std::string& heading) {
    size_t at = report.find(heading);
    if (at == std::string::npos) return {};
    size_t end = report.find("\n\n", at);
    return report.substr(at, end == std::string::npos ? std::string::npos : end - at);
}

const char* const kModules[] = {"NAVCOM1_ORNAK", "XPDR_ORNAK", "KAVORN_FUEL", "KAVORN_CHT", "LUNDAR_TRIM"};
// A figure as printed; a difference of two medians may come out below 0.
const char kNumber[] = "-?[0-9]+\\.[0-9]+";

TEST(Benchmark, MeasuresTheInFlightPanelEachWayAndSaysEveryGoal) {
    ToolRun run = Benchmark(kFew);
    ASSERT_EQ(run.status, 0u) << run.output;
    const std::string& report = run.output;
    std::string frames = Section(report, "The whole panel's frame three ways");
    for (const char* way : {"unguarded", "guarded", "in runners"})
        EXPECT_TRUE(std::regex_search(frames, std::regex(std::string("\n  ") + way + " +" + kNumber + " +" + kNumber)))
            << way << " in:\n" << frames;
    EXPECT_TRUE(std::regex_search(frames, std::regex(std::string("in runners / unguarded: ") + kNumber +
                                                     " times \\(goal: at most 3\\)")))
        << frames;
    EXPECT_TRUE(std::regex_search(report, std::regex(std::string("in process ") + kNumber + "; in runners " + kNumber +
                                                     " with every runner started side by side, " + kNumber)))
        << report;
    std::string by_gauge = Section(report, "One frame in runners, gauge by gauge");
    for (const char* module : kModules)
        EXPECT_TRUE(std::regex_search(by_gauge, std::regex(std::string(module) + "( +" + kNumber + "){4}\n")))
            << module << " in:\n" << by_gauge;
    std::string drawing = Section(report, "Drawing the whole panel");
    for (const char* way : {"in process", "in runners"})
        EXPECT_TRUE(std::regex_search(drawing, std::regex(std::string(way) + ": median " + kNumber))) << drawing;
    EXPECT_FALSE(Contains(report, "stopped")) << report;
    std::string goals = report.substr(std::min(report.size(), report.find("\nGoals:\n")));
    for (const char* goal : {"whole panel's frame in runners at most 3 times the unguarded \\(median\\): [0-9.]+ times",
                             "whole panel's guarded frame at most 2 times the unguarded \\(median\\): [0-9.]+ times",
                             "whole panel drawn at 500 frames per second or more",
                             "no module more than 24 KiB beyond its bitmap data"})
        EXPECT_TRUE(std::regex_search(goals, std::regex(std::string(goal) + ":  (met|MISSED)\n"))) << goal << " in:\n"
                                                                                                  << goals;
}

// A gauge that faults in every frame is stopped as the panel is set up,
// each way; the others are measured, and the report says which stopped.
TEST(Benchmark, AGaugeThatFaultsIsStoppedEachWayAndTheOthersMeasured) {
    ScratchFile layout("bench_faulty", ".ini",
                       "[gauges]\nmodules/KAVORN_CHT.gau, 0, 0\nfixtures/faulty_service.gau, 200, 0\n");
    ToolRun run = Benchmark(layout.path() + " " + kFew);
    ASSERT_EQ(run.status, 0u) << run.output;
    std::string frames = Section(run.output, "The whole panel's frame three ways");
    EXPECT_TRUE(Contains(frames, "stopped: ") && Contains(frames, "faulty_service")) << frames;
    std::string by_gauge = Section(run.output, "One frame in runners, gauge by gauge");
    EXPECT_TRUE(std::regex_search(by_gauge, std::regex(std::string("KAVORN_CHT( +") + kNumber + "){4}\n"))) << by_gauge;
    EXPECT_TRUE(Contains(by_gauge, "faulty_service         stopped")) << by_gauge;
}

TEST(Benchmark, NamesEveryGaugeItCannotPlaceAndFails) {
    ScratchFile layout("bench_missing", ".ini",
                       "[gauges]\nNO_SUCH_GAUGE.gau, 0, 0\nmodules/KAVORN_CHT.gau, 0, 0\nNOR_THIS.gau, 200, 0\n");
    ToolRun run = Benchmark(layout.path() + " " + kFew);
    EXPECT_EQ(run.status, 1u) << run.output;
    EXPECT_TRUE(std::regex_search(run.output, std::regex("(^|\n)benchmark: [^\n]*:2: module 'NO_SUCH_GAUGE.gau' not found")))
        << run.output;
    EXPECT_TRUE(std::regex_search(run.output, std::regex("\nbenchmark: [^\n]*:4: module 'NOR_THIS.gau' not found")))
        << run.output;
}

TEST(Benchmark, UpdatesOnlyRunsTheFramesAndPrintsNothing) {
    ToolRun panel = Benchmark("--update-only panel --frames 10");
    EXPECT_EQ(panel.status, 0u) << panel.output;
    EXPECT_EQ(panel.output, "");
    ToolRun gauge = Benchmark("--update-only XPDR_ORNAK --frames 10");
    EXPECT_EQ(gauge.status, 0u) << gauge.output;
    ToolRun unknown = Benchmark("--update-only NO_SUCH_GAUGE --frames 10");
    EXPECT_EQ(unknown.status, 2u);
    EXPECT_TRUE(Contains(unknown.output, "--update-only: gauge 'NO_SUCH_GAUGE' is not on the panel")) << unknown.output;
}

}  // namespace
