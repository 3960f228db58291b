// gaugecheck as an author runs it: each misbehaving fixture fails the one
// check that names its misbehaviour, with a reason that names it; a
// well-behaved gauge and the five modules pass everything; the list, the
// seed's replay, the JSON and the exit statuses.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "built_gauges.h"
#include "json_reader.h"
#include "tool_run.h"

namespace {

std::vector<std::string> LinesStarting(const std::string& output, const std::string& start) {
    std::vector<std::string> lines;
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);)
        if (line.rfind(start, 0) == 0) lines.push_back(line);
    return lines;
}

struct Misbehaving {
    const char* fixture;
    const char* check;   // the one check it fails
    const char* reason;  // what the failure line must say
};

// Level 9 runs every check with a budget of 1 ms a call, which a gauge that
// makes a system call every frame meets even under an emulator.
const Misbehaving kMisbehaving[] = {
    {"misses_bitmap", "records", "icon image 2 (bitmap 212) does not exist"},
    {"clobbers_ebx", "machine-state", "EBX not kept"},
    {"leaves_x87_value", "machine-state", "1 values on the x87 stack where 0 belongs in the gauge callback, service 6"},
    {"sets_x87_precision", "machine-state", "x87 control word changed"},
    {"sets_sse_rounding", "machine-state", "to toward zero) in the gauge callback, service 6"},
    {"sets_direction", "machine-state", "the direction flag left set in the gauge callback, service 6"},
    {"keeps_stack", "machine-state",
     "ESP came back -4 bytes from where stdcall leaves it (4 bytes of arguments to pop) in the update callback of "
     "element 1 (icon)"},
    {"writes_services", "host-memory", "wrote into the host's services table at position 30"},
    {"leaks_handle", "resources", "kernel handles grew"},
    {"leaks_memory", "resources", "memory"},
    {"reads_the_clock", "determinism", "the pictures differ between two fresh loads given the same inputs"},
    {"sleeps", "real-time", "called Sleep, which can block, in the gauge callback, service 6"},
    {"trusts_values", "hostile-values", "with variable 146 at"},
    {"faults_on_click", "clicks", "at click 12"},
    {"faults_on_restart", "lifecycle", "start 2: the gauge was stopped"},
};

TEST(GaugeCheck, EachMisbehaviourFailsTheCheckThatNamesItAndNoOther) {
    for (const Misbehaving& m : kMisbehaving) {
        SCOPED_TRACE(m.fixture);
        test::ToolRun run =
            test::RunTool("gaugecheck", std::string("fixtures/") + m.fixture + ".gau --level 9 --seed 5");
        EXPECT_EQ(run.status, 1u) << run.output;
        std::vector<std::string> failures = LinesStarting(run.output, "FAIL ");
        ASSERT_EQ(failures.size(), 1u) << run.output;
        EXPECT_EQ(failures[0].rfind(std::string("FAIL ") + m.check + ": ", 0), 0u) << failures[0];
        EXPECT_NE(failures[0].find(m.reason), std::string::npos) << failures[0];
        EXPECT_NE(run.output.find(" 1 failed"), std::string::npos) << run.output;
    }
}

TEST(GaugeCheck, WellBehavedGaugesPassAtTheHighestLevel) {
    std::vector<std::string> modules = {"fixtures/well_behaved.gau"};
    for (const std::string& built : test::BuiltGaugeModules()) modules.push_back("modules/" + built + ".gau");
    ASSERT_GT(modules.size(), 1u) << "no gauge_modules.txt in the build folder";
    for (const std::string& module : modules) {
        SCOPED_TRACE(module);
        test::ToolRun run = test::RunTool("gaugecheck", module + " --level 10");
        EXPECT_EQ(run.status, 0u) << run.output;
        EXPECT_EQ(LinesStarting(run.output, "PASS ").size(), 9u) << run.output;
        EXPECT_NE(run.output.find("9 passed, 0 failed"), std::string::npos) << run.output;
    }
}

// The icon's third image is absent and never selected: a note, not a failure.
TEST(GaugeCheck, AnAbsentImageNeverSelectedIsANote) {
    test::ToolRun run = test::RunTool("gaugecheck", "fixtures/well_behaved.gau --level 1");
    EXPECT_EQ(run.status, 0u) << run.output;
    EXPECT_EQ(LinesStarting(run.output, "NOTE records: element 1 (icon): image bitmap 212 is absent").size(), 1u)
        << run.output;
}

TEST(GaugeCheck, ListNamesEveryCheckWithItsLevel) {
    test::ToolRun all = test::RunTool("gaugecheck", "--list");
    EXPECT_EQ(all.status, 0u);
    test::ToolRun low = test::RunTool("gaugecheck", "--list 2");
    EXPECT_EQ(low.status, 0u);
    const struct {
        const char* name;
        int level;
    } checks[] = {{"records", 1},   {"machine-state", 1},  {"host-memory", 2}, {"resources", 3}, {"determinism", 4},
                  {"real-time", 5}, {"hostile-values", 6}, {"clicks", 7},      {"lifecycle", 8}};
    for (const auto& c : checks) {
        std::vector<std::string> lines = LinesStarting(all.output, c.name + std::string(" "));
        ASSERT_EQ(lines.size(), 1u) << c.name << "\n" << all.output;
        EXPECT_NE(lines[0].find("level " + std::to_string(c.level) + " "), std::string::npos) << lines[0];
        EXPECT_EQ(LinesStarting(low.output, c.name + std::string(" ")).size(), c.level <= 2 ? 1u : 0u) << c.name;
    }
}

// The clicks are drawn from the seed: the same seed, the same clicks and key events.
TEST(GaugeCheck, TheSeedShownReplaysTheRun) {
    const std::string args =
        "modules/XPDR_ORNAK.gau --level 7 --skip records,machine-state,host-memory,resources,"
        "determinism,real-time,hostile-values --seed ";
    test::ToolRun first = test::RunTool("gaugecheck", args + "11");
    test::ToolRun again = test::RunTool("gaugecheck", args + "11");
    test::ToolRun other = test::RunTool("gaugecheck", args + "12");
    EXPECT_NE(first.output.find("seed 11 (replay: gaugecheck modules/XPDR_ORNAK.gau --level 7 --seed 11)"),
              std::string::npos)
        << first.output;
    std::vector<std::string> clicks = LinesStarting(first.output, "PASS clicks: ");
    ASSERT_EQ(clicks.size(), 1u) << first.output;
    EXPECT_EQ(LinesStarting(again.output, "PASS clicks: "), clicks);
    EXPECT_NE(LinesStarting(other.output, "PASS clicks: "), clicks) << "another seed made the same clicks";
}

// The JSON lands under the name given, in any script.
TEST(GaugeCheck, JsonHoldsEveryLine) {
    std::string path = test::UniqueName("gaugecheck_résumé_报告", ".json");
    test::ToolRun run =
        test::RunTool("gaugecheck", "fixtures/sets_direction.gau --level 2 --seed 1 --json \"" + path + "\"");
    EXPECT_EQ(run.status, 1u) << run.output;
    std::ifstream in(std::filesystem::path(host::Wide(path)), std::ios::binary);
    EXPECT_TRUE(in.is_open()) << "no file named " << path;
    std::string text((std::istreambuf_iterator<char>(in)), {});
    in.close();
    DeleteFileW(host::Wide(path).c_str());
    test::Json json;
    std::string error;
    ASSERT_TRUE(test::JsonParser(text).Parse(&json, &error)) << error;
    EXPECT_EQ(json["seed"].number, 1);
    EXPECT_EQ(json["failed"].number, 1);
    EXPECT_EQ(json["passed"].number, 2);
    bool found = false;
    for (const test::Json& check : json["checks"].items)
        found |= check["name"].text == "machine-state" && check["result"].text == "FAIL" &&
                 check["text"].text.find("direction flag") != std::string::npos;
    EXPECT_TRUE(found) << text;
}

TEST(GaugeCheck, ExitStatuses) {
    const struct {
        const char* args;
        unsigned status;
        const char* says;
    } cases[] = {
        {"", 2, "name the module to check"},
        {"fixtures/well_behaved.gau --level 11", 2, "--level"},
        {"fixtures/well_behaved.gau --level 0", 2, "--level"},
        {"fixtures/well_behaved.gau --skip records,nope", 2, "no check is named 'nope'"},
        {"fixtures/well_behaved.gau --repeat x", 2, "--repeat"},
        {"--list 12", 2, "--list"},
        {"--list soon", 2, "--list: level 'soon' is not 1 to 10"},
        {"--list fixtures/well_behaved.gau", 0, "lifecycle"},
        {"fixtures/no_such_module.gau --level 1", 1, "no such file"},
        {"fixtures/well_behaved.gau --level 1 --skip machine-state", 0, "1 passed, 0 failed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        test::ToolRun run = test::RunTool("gaugecheck", c.args);
        EXPECT_EQ(run.status, c.status) << run.output;
        EXPECT_NE(run.output.find(c.says), std::string::npos) << run.output;
    }
}

}  // namespace
